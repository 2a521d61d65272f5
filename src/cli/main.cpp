#include <iostream>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.hpp"
#include "cli/cli_text.hpp"
#include "cli/locale_language.hpp"

namespace {

// Running out of memory anywhere (a huge program, millions of labels or
// subprograms) ends the command with a message and status 1, not an abort.
int runGuarded(const std::vector<std::string_view>& args) {
    const tesmara::Language language = tesmara::cli::chosenLanguage(args);
    int status = tesmara::cli::kFailure;
    const auto tell = [&] {
        std::cerr << "tesmara-cli: "
                  << tesmara::cli::cliText(tesmara::cli::CliText::OutOfMemory, language) << "\n";
    };
    try {
        status = tesmara::cli::run(args, std::cout, std::cerr);
    } catch (const std::bad_alloc&) {
        tell();
    } catch (const std::length_error&) {  // a size beyond what any allocation could hold
        tell();
    }
    return tesmara::cli::finishOutput(status, language, std::cout, std::cerr);
}

}  // namespace

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "cli/console_text.hpp"
#include "files/system_text.hpp"

// Windows hands the arguments over as UTF-16; the program works in UTF-8.
int wmain(int argc, wchar_t** argv) {
    // A command in a batch job never waits on a dialog box: no box for a
    // crash or a missing drive either.
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    // Program bytes pass as they are: no CR added before LF, no end at a 0x1A byte.
    for (FILE* stream : {stdin, stdout, stderr}) {
        _setmode(_fileno(stream), _O_BINARY);
    }
    // Chinese messages in a console, whatever its code page.
    const tesmara::cli::ConsoleStreams console;
    std::vector<std::string> utf8;
    for (int i = 1; i < argc; ++i) {
        utf8.push_back(tesmara::utf8FromWide(argv[i]));
    }
    return runGuarded(std::vector<std::string_view>(utf8.begin(), utf8.end()));
}

#else

int main(int argc, char** argv) {
    return runGuarded(std::vector<std::string_view>(argv + 1, argv + argc));
}

#endif
