#pragma once

// Runs tesmara-cli in the test process and checks its usage errors.
#include <gtest/gtest.h>

#include <cstdlib>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.hpp"

namespace tesmara {

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

inline CliRun runCli(std::vector<std::string_view> args) {
    std::ostringstream out, err;
    const int status = cli::run(args, out, err);
    return {status, out.str(), err.str()};
}

struct UsageCase {
    std::vector<std::string_view> args;
    std::vector<std::string_view> mentions;  // each must appear in the message
};

// Every case exits with the usage status, prints nothing to stdout and says
// what is wrong and what would be right.
inline void expectUsageErrors(std::span<const UsageCase> cases) {
    for (const UsageCase& c : cases) {
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.status, cli::kUsage) << r.err;
        EXPECT_EQ(r.out, "");
        for (std::string_view m : c.mentions) {
            EXPECT_NE(r.err.find(m), std::string::npos) << "missing '" << m << "' in: " << r.err;
        }
    }
}

// Sets the locale variables for one test and puts the old ones back.
class LocaleVariables {
public:
    LocaleVariables(const char* all, const char* messages, const char* lang) {
        for (const char* name : kNames) {
            const char* old = std::getenv(name);
            m_old.emplace_back(old != nullptr ? old : "");
        }
        set(all, messages, lang);
    }
    ~LocaleVariables() { set(m_old[0].c_str(), m_old[1].c_str(), m_old[2].c_str()); }

private:
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    static void set(const char* all, const char* messages, const char* lang) {
        const char* values[] = {all, messages, lang};
        for (int i = 0; i < 3; ++i) {
#ifdef _WIN32
            _putenv_s(kNames[i], values[i]);
#else
            if (*values[i] != '\0') {
                setenv(kNames[i], values[i], 1);
            } else {
                unsetenv(kNames[i]);
            }
#endif
        }
    }
    std::vector<std::string> m_old;
};

}  // namespace tesmara
