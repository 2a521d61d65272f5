// Sending, receiving and drip-feeding through a pseudo-terminal to a
// simulated control: flow control, framing, cancel, a port that vanishes,
// and the settings as the terminal keeps them.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <variant>

#include "link/link_text.hpp"
#include "link/serial_port.hpp"
#include "link/simulated_control.hpp"
#include "link/transfer.hpp"

namespace tesmara::link {
namespace {

std::unique_ptr<SerialPort> openOn(SimulatedControl& control, LinkSettings settings) {
    settings.port = control.port();
    auto opened = openSerialPort(settings);
    if (auto* failure = std::get_if<PortFailure>(&opened)) {
        ADD_FAILURE() << portFailureText(*failure, settings, Language::English);
        return nullptr;
    }
    return std::move(std::get<std::unique_ptr<SerialPort>>(opened));
}

LinkSettings plain(LineEnd lineEnd = LineEnd::CrLf) {
    LinkSettings s;
    s.baud = 115200;
    s.dataBits = 8;
    s.parity = Parity::None;
    s.stopBits = 1;
    s.lineEnd = lineEnd;
    s.feed = 0;
    return s;
}

const std::atomic<bool> kGoOn{false};

TransferAsked asked(const char* file, std::uint64_t fromBlock = 1) {
    TransferAsked a;
    a.file = file;
    a.fromBlock = fromBlock;
    return a;
}

LinkSettings on(const char* port) {
    LinkSettings s;
    s.port = port;
    return s;
}

TEST(SerialLink, TheTerminalKeepsTheSettingsAsked) {
    struct Case {
        const char* preset;
        speed_t speed;
        bool twoStopBits, xon, rtsCts;
    };
    const Case cases[] = {
        {"tape-7e2", B4800, true, true, false},
        {"iso-7e2", B9600, true, true, false},
        {"pc-8n1", B19200, false, true, false},
        {"dnc-rtscts", B115200, false, false, true},
    };
    for (const Case& c : cases) {
        SimulatedControl control;
        ASSERT_TRUE(control.ready());
        const auto port = openOn(control, findPreset(c.preset)->settings);
        ASSERT_TRUE(port) << c.preset;
        termios t{};
        ASSERT_EQ(::tcgetattr(control.terminal(), &t), 0);
        EXPECT_EQ(::cfgetospeed(&t), c.speed) << c.preset;
        EXPECT_EQ(::cfgetispeed(&t), c.speed) << c.preset;
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStopBits) << c.preset;
        EXPECT_EQ((t.c_iflag & IXON) != 0, c.xon) << c.preset;
        EXPECT_EQ((t.c_iflag & IXOFF) != 0, c.xon) << c.preset;
        EXPECT_EQ((t.c_cflag & CRTSCTS) != 0, c.rtsCts) << c.preset;
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u) << "raw: " << c.preset;
        EXPECT_EQ(t.c_oflag & OPOST, 0u) << "bytes go out as they are: " << c.preset;
    }
}

TEST(SerialLink, APortThatIsNoneIsToldByName) {
    LinkSettings s = plain();
    s.port = "/no/such/ttyUSB9";
    auto opened = openSerialPort(s);
    ASSERT_TRUE(std::holds_alternative<PortFailure>(opened));
    EXPECT_EQ(portFailureText(std::get<PortFailure>(opened), s, Language::Chinese),
              "无法打开串口 /no/such/ttyUSB9：文件或文件夹不存在");
    s.port = "/dev/null";
    opened = openSerialPort(s);
    ASSERT_TRUE(std::holds_alternative<PortFailure>(opened));
    EXPECT_EQ(portFailureText(std::get<PortFailure>(opened), s, Language::Chinese),
              "/dev/null 不是串口");
}

// What the control sees for a small program, for each end of block, with
// the feed, the `%` marks, comments stripped and capitals.
TEST(SerialLink, SendFramesTheProgramAsTheSettingsSay) {
    const std::string program = "%\nO0012 (face)\n\ng0 x1. (走刀)\r\n(only a comment)\nM30\n%\n";
    struct Case {
        LineEnd lineEnd;
        int feed;
        bool strip, upper;
        std::string expected;
    };
    const Case cases[] = {
        {LineEnd::Lf, 0, false, false,
         "%\nO0012 (face)\ng0 x1. (走刀)\n(only a comment)\nM30\n%\n"},
        {LineEnd::CrLf, 3, true, true,
         std::string(3, '\0') + "%\r\nO0012\r\nG0 X1.\r\nM30\r\n%\r\n" + std::string(3, '\0')},
        {LineEnd::CrCrLf, 0, true, false, "%\r\r\nO0012\r\r\ng0 x1.\r\r\nM30\r\r\n%\r\r\n"},
    };
    for (const Case& c : cases) {
        SimulatedControl control;
        LinkSettings s = plain(c.lineEnd);
        s.feed = c.feed;
        s.stripComments = c.strip;
        s.upperCase = c.upper;
        const auto port = openOn(control, s);
        ASSERT_TRUE(port);
        std::istringstream in(program);
        const TransferResult r = sendProgram(*port, in, s, 1, nullptr, kGoOn);
        EXPECT_EQ(r.outcome, Outcome::Done);
        EXPECT_EQ(r.progress.block, c.strip ? 3u : 4u);
        EXPECT_EQ(r.progress.bytes, c.expected.size());
        EXPECT_EQ(control.drain(16, 100), c.expected);
    }
}

TEST(SerialLink, ASevenBitLineRefusesWhatItCannotCarry) {
    SimulatedControl control;
    LinkSettings s = *&findPreset("iso-7e2")->settings;
    const auto port = openOn(control, s);
    ASSERT_TRUE(port);
    std::istringstream in("O1\nG0 X0 (到这里)\nM30\n");
    const TransferResult r = sendProgram(*port, in, s, 1, nullptr, kGoOn);
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_EQ(r.problem, TransferProblem::NotSevenBit);
    EXPECT_EQ(r.progress.block, 2u);
    EXPECT_EQ(transferText(r, s, asked("a.nc"), Language::Chinese),
              "a.nc：第 2 段含有非 ASCII 字符，7 位数据位的线路无法传送；请去掉注释或设为 8 "
              "位数据位");
}

// While the control holds the line with XOFF nothing more arrives; XON lets
// the rest through, none lost, none doubled.
TEST(SerialLink, SendHoldsWhileTheControlSaysXoff) {
    SimulatedControl control;
    const LinkSettings s = plain(LineEnd::Lf);
    const auto port = openOn(control, s);
    ASSERT_TRUE(port);
    std::string program;
    std::string expected = "%\n";
    for (int i = 1; i <= 2000; ++i) {
        const std::string block = "N" + std::to_string(i) + " G1 X" + std::to_string(i) + " F500";
        program += block + "\n";
        expected += block + "\n";
    }
    expected += "%\n";
    std::istringstream in(program);
    TransferResult r;
    std::thread sender([&] { r = sendProgram(*port, in, s, 1, nullptr, kGoOn); });
    std::string got;
    for (int hold = 0; hold < 3; ++hold) {
        got += control.read(32, 1000);
        control.send(std::string(1, kXoff));
        got += control.drain(32, 50);  // what was on the way before the XOFF
        EXPECT_EQ(control.read(32, 300), "") << "sent while held";
        control.send(std::string(1, kXon));
    }
    got += control.drain(32, 300);
    sender.join();
    EXPECT_EQ(r.outcome, Outcome::Done);
    EXPECT_EQ(r.progress.block, 2000u);
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
}

// A cancel is seen while the line is held, and the control keeps waiting
// for a closing `%` that never comes.
TEST(SerialLink, CancelStopsASendHeldByXoff) {
    SimulatedControl control;
    const LinkSettings s = plain(LineEnd::Lf);
    const auto port = openOn(control, s);
    ASSERT_TRUE(port);
    control.send(std::string(1, kXoff));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::string program = "O1\n";
    for (int i = 0; i < 10000; ++i) {
        program += "G1 X" + std::to_string(i) + "\n";
    }
    std::istringstream in(program + "M30\n");
    std::atomic<bool> cancel{false};
    TransferResult r;
    std::thread sender([&] { r = sendProgram(*port, in, s, 1, nullptr, cancel); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto cancelled = std::chrono::steady_clock::now();
    cancel = true;
    sender.join();
    EXPECT_LT(std::chrono::steady_clock::now() - cancelled, std::chrono::milliseconds(1000));
    EXPECT_EQ(r.outcome, Outcome::Cancelled);
    EXPECT_EQ(r.progress.block, 0u);
    EXPECT_EQ(transferText(r, s, asked("a.nc"), Language::Chinese),
              "已取消：停在第 0 段之后（0 字节）");
    control.send(std::string(1, kXon));
    EXPECT_EQ(control.drain(64, 100).find("%\nO1\n%"), std::string::npos);
}

TEST(SerialLink, AVanishedPortIsAFailureNeverASuccess) {
    SimulatedControl control;
    const LinkSettings s = plain(LineEnd::Lf);
    auto port = openOn(control, s);
    ASSERT_TRUE(port);
    control.releaseTerminal();
    std::string program;
    for (int i = 0; i < 100000; ++i) {
        program += "G1 X" + std::to_string(i) + "\n";
    }
    std::istringstream in(program);
    TransferResult r;
    std::thread sender([&] { r = sendProgram(*port, in, s, 1, nullptr, kGoOn); });
    control.read(64, 1000);
    control.hangUp();
    sender.join();
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_EQ(r.problem, TransferProblem::Port);
    ASSERT_TRUE(r.port);
    EXPECT_EQ(r.port->problem, PortProblem::Vanished);
    EXPECT_LT(r.progress.block, 100000u);
    const std::string told = transferText(r, on("/dev/ttyUSB0"), asked("a.nc"), Language::Chinese);
    EXPECT_TRUE(told.starts_with("串口 /dev/ttyUSB0 已断开")) << told;
    EXPECT_NE(told.find("传送没有完成"), std::string::npos) << told;
}

TEST(SerialLink, ReceiveTakesTheProgramBetweenItsMarks) {
    SimulatedControl control;
    LinkSettings s = findPreset("iso-7e2")->settings;
    const auto port = openOn(control, s);
    ASSERT_TRUE(port);
    control.send(std::string(20, '\0') + "%\r\nO0012\r\nG0 X1.\r\r\nM30\r\n%\r\n" +
                 std::string(20, '\0'));
    const Received got = receiveProgram(*port, s, {}, nullptr, kGoOn);
    EXPECT_EQ(got.result.outcome, Outcome::Done);
    EXPECT_EQ(got.program, "%\nO0012\nG0 X1.\nM30\n%\n");
    EXPECT_EQ(got.result.progress.block, 3u);
}

// A punch that stops half-way, a control that never punches, a cable pulled:
// each is a failure with nothing to save.
TEST(SerialLink, AnUnfinishedReceiveGivesNothing) {
    const LinkSettings s = plain();
    ReceiveLimits limits;
    limits.firstByteMs = 300;
    limits.idleMs = 300;
    {
        SimulatedControl control;
        const auto port = openOn(control, s);
        control.send("%\r\nO12\r\nG0 X1");
        const Received got = receiveProgram(*port, s, limits, nullptr, kGoOn);
        EXPECT_EQ(got.result.problem, TransferProblem::CutOff);
        EXPECT_EQ(got.program, "");
        EXPECT_EQ(transferText(got.result, on("COM1"), asked(""), Language::English),
                  "the program from COM1 stopped after 13 bytes without its closing %; nothing "
                  "saved");
    }
    {
        SimulatedControl control;
        const auto port = openOn(control, s);
        const Received got = receiveProgram(*port, s, limits, nullptr, kGoOn);
        EXPECT_EQ(got.result.problem, TransferProblem::NothingArrived);
    }
    {
        SimulatedControl control;
        const auto port = openOn(control, s);
        control.releaseTerminal();
        control.send("%\r\nO12\r\n");
        control.hangUp();
        const Received got = receiveProgram(*port, s, limits, nullptr, kGoOn);
        EXPECT_EQ(got.result.problem, TransferProblem::Port);
        EXPECT_EQ(got.program, "");
    }
}

long peakMemoryKb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A million blocks drip-fed from a file through a control that reads a little
// at a time and holds the line every few kilobytes: every byte arrives once,
// in order, while the sender's memory stays flat. Then the same program
// resumed at a chosen block.
TEST(SerialLink, DripFeedsAMillionBlocksUnderFlowControl) {
    // Named for this process: another run of the tests may be at it too.
    const auto path = std::filesystem::temp_directory_path() /
                      ("tesmara-dnc-test-" + std::to_string(::getpid()) + ".nc");
    constexpr int kBlocks = 1000000;
    const auto blockText = [](int i) {
        return "N" + std::to_string(i) + " G1 X" + std::to_string(i % 997) + ".5 Y-" +
               std::to_string(i % 991) + " F800";
    };
    {
        std::ofstream out(path, std::ios::binary);
        out << "%\nO0001\n";
        for (int i = 1; i <= kBlocks; ++i) {
            out << blockText(i) << "\n";
        }
        out << "%\n";
    }
    const auto expected = [&](int from) {
        StreamHash h;
        h.add("%\r\n");
        if (from <= 1) {
            h.add("O0001\r\n");
        }
        for (int i = std::max(from - 1, 1); i <= kBlocks; ++i) {
            h.add(blockText(i) + "\r\n");
        }
        h.add("%\r\n");
        return h;
    };
    for (const int from : {1, 900001}) {
        SimulatedControl control;
        const LinkSettings s = plain();
        const auto port = openOn(control, s);
        ASSERT_TRUE(port);
        StreamHash got;
        std::atomic<bool> done{false};
        std::thread reader([&] {
            std::uint64_t sinceHold = 0;
            for (;;) {
                const std::string bytes = control.read(1024, 200);
                if (bytes.empty()) {
                    if (done.load()) {
                        return;
                    }
                    continue;
                }
                got.add(bytes);
                sinceHold += bytes.size();
                if (sinceHold > 16384) {
                    sinceHold = 0;
                    control.send(std::string(1, kXoff));
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                    control.send(std::string(1, kXon));
                }
            }
        });
        const long before = peakMemoryKb();
        std::ifstream in(path, std::ios::binary);
        TransferProgress last;
        bool forward = true;
        const TransferResult r = sendProgram(
            *port, in, s, static_cast<std::uint64_t>(from),
            [&](const TransferProgress& p) {
                forward = forward && p.block >= last.block && p.bytes > last.bytes;
                last = p;
            },
            kGoOn);
        done = true;
        reader.join();
        EXPECT_EQ(r.outcome, Outcome::Done);
        EXPECT_EQ(r.progress.block, kBlocks + 1u);
        EXPECT_TRUE(forward) << "the progress went back";
        EXPECT_EQ(last.block, kBlocks + 1u);
        const StreamHash want = expected(from);
        EXPECT_EQ(got.size, want.size) << "from block " << from;
        EXPECT_EQ(got.value, want.value) << "from block " << from;
        EXPECT_EQ(last.bytes, want.size);
#ifndef __SANITIZE_ADDRESS__  // which keeps freed memory aside: its peak says nothing here
        EXPECT_LT(peakMemoryKb() - before, 4096) << "the sender's memory grew with the program";
#endif
    }
    std::filesystem::remove(path);
}

TEST(SerialLink, AResumeBeyondTheEndSendsNothing) {
    SimulatedControl control;
    const LinkSettings s = plain();
    const auto port = openOn(control, s);
    std::istringstream in("%\nO1\nG0 X0\nM30\n%\n");
    const TransferResult r = sendProgram(*port, in, s, 4, nullptr, kGoOn);
    EXPECT_EQ(r.problem, TransferProblem::ResumeBeyondEnd);
    EXPECT_EQ(transferText(r, s, asked("a.nc", 4), Language::English),
              "a.nc has 3 blocks; there is no block 4 to resume at");
    EXPECT_EQ(control.drain(64, 100), "");
}

}  // namespace
}  // namespace tesmara::link
