#pragma once

#include <functional>
#include <memory>
#include <streambuf>
#include <string>
#include <string_view>

// A console window shows UTF-16 text, whatever its code page: the UTF-8 that
// tesmara-cli writes reaches a console through this buffer, whole characters at
// a time, and reaches a file or a pipe as it is.
namespace tesmara::cli {

class ConsoleText final : public std::streambuf {
public:
    using Writer = std::function<void(std::u16string_view)>;

    explicit ConsoleText(Writer write);
    ~ConsoleText() override;
    ConsoleText(const ConsoleText&) = delete;
    ConsoleText& operator=(const ConsoleText&) = delete;

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
    int sync() override;

private:
    // Hands over every whole character taken so far; a character cut at the end
    // waits for its last bytes, unless `all` (then it shows as U+FFFD).
    void pass(bool all);

    Writer m_write;
    std::string m_pending;
};

#ifdef _WIN32
// While it lives, std::cout and std::cerr write to the console where they are
// one; then they are flushed and given their own buffers back.
class ConsoleStreams final {
public:
    ConsoleStreams();
    ~ConsoleStreams();
    ConsoleStreams(const ConsoleStreams&) = delete;
    ConsoleStreams& operator=(const ConsoleStreams&) = delete;

    struct Taken;

private:
    std::unique_ptr<Taken> m_out;
    std::unique_ptr<Taken> m_err;
};
#endif

}  // namespace tesmara::cli
