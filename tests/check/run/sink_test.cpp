// The run as its listeners hear it: every event in order, the same for each
// listener, and the tool centre stream behind compensation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "check/check.hpp"
#include "check/sink.hpp"
#include "cli/cli.hpp"

namespace tesmara::check {
namespace {

std::string number(double v) {
    char text[32];
    // cos 90° leaves a residue whose digits differ between C libraries.
    std::snprintf(text, sizeof text, "%g", std::abs(v) < 1e-9 ? 0.0 : v);
    return text;
}

std::string point(const Point3& p) {
    return number(p.x) + "," + number(p.y) + "," + number(p.z);
}

std::string where(const Place& p) {
    return " O" + std::to_string(p.program) + ":" + std::to_string(p.line) + " b" +
           std::to_string(p.block) + " m" + std::to_string(p.move);
}

// Every event as one line of text.
class Recorder : public MoveSink {
public:
    std::vector<std::string> events;

    void block(const Place& p) override { events.push_back("block" + where(p)); }
    void variable(int n, double v, const Place& p) override {
        events.push_back("#" + std::to_string(n) + "=" + number(v) + where(p));
    }
    void modes(const Modes& m, const Place& p) override {
        events.push_back("modes G" + std::to_string(static_cast<int>(m.motion)) +
                         (m.absolute ? " G90" : " G91") + (m.polar ? " G16" : "") + " comp" +
                         std::to_string(static_cast<int>(m.compensation)) + " D" +
                         std::to_string(m.compensationRegister) + (m.lengthComp ? " G43" : "") +
                         " H" + std::to_string(m.lengthRegister) + " F" + number(m.feed) + " S" +
                         number(m.speed) + " turn" + std::to_string(static_cast<int>(m.spindle)) +
                         " T" + std::to_string(m.tool) + where(p));
    }
    void move(const Segment& s, const Place& p) override {
        std::string kind = s.kind == MoveKind::Rapid ? "G0" : "G1";
        if (s.shape == Shape::Arc) {
            kind = (s.clockwise ? "G2 c" : "G3 c") + number(s.centreX) + "," + number(s.centreY);
        }
        events.push_back(kind + " " + point(s.start) + ">" + point(s.end) + " F" + number(s.feed) +
                         " T" + std::to_string(s.tool) + " comp" +
                         std::to_string(static_cast<int>(s.compensation)) + where(p));
    }
    void toolChange(int tool, const Place& p) override {
        events.push_back("tool " + std::to_string(tool) + where(p));
    }
    void end(EndReason reason, std::int64_t blocks) override {
        events.push_back("end " + std::to_string(static_cast<int>(reason)) + " " +
                         std::to_string(blocks));
    }
};

// Z before X and Y are known, a subprogram with a variable, a polar move and
// a compensated square.
constexpr const char* kProgram =
    "O1\n"
    "T1 M6\n"
    "G43 H1 Z5.\n"
    "G0 X3. Y4.\n"
    "M3 S1000\n"
    "G1 Z-1. F200.\n"
    "#1=2\n"
    "M98 P10\n"
    "G16 G1 X10. Y90.\n"
    "G15 G41 D1 X10. Y0\n"
    "Y10.\n"
    "G40 X0 Y0\n"
    "G0 Z5. M5\n"
    "M30\n"
    "O10\n"
    "G91 G1 X#1\n"
    "G90 M99\n";

ToolTable toolOne() {
    ToolTable tools;
    tools.tools.push_back({1, 4.0, 0});
    return tools;
}

TEST(Sink, EventsOfASmallProgramInOrder) {
    const CompiledText text = compileText(kProgram);
    CheckOptions options;
    options.tools = toolOne();
    Recorder programmed;
    Recorder centre;
    ToolCentre stage(options.tools, centre);
    MoveSink* listeners[] = {&programmed, &stage};
    CheckResult result;
    run(text, options, result, listeners);
    ASSERT_FALSE(result.hasError()) << result.diagnostics.front().line;
    const std::vector<std::string> expected = {
        "block O1:2 b0 m0",
        "tool 1 O1:2 b0 m0",
        "modes G0 G90 comp0 D0 H0 F0 S0 turn0 T1 O1:2 b0 m0",
        "block O1:3 b1 m0",
        "G0 3,4,100>3,4,5 F0 T1 comp0 O1:3 b1 m0",
        "modes G0 G90 comp0 D0 G43 H1 F0 S0 turn0 T1 O1:3 b1 m1",
        "block O1:4 b2 m1",
        "block O1:5 b3 m1",
        "modes G0 G90 comp0 D0 G43 H1 F0 S1000 turn1 T1 O1:5 b3 m1",
        "block O1:6 b4 m1",
        "G1 3,4,5>3,4,-1 F200 T1 comp0 O1:6 b4 m1",
        "modes G1 G90 comp0 D0 G43 H1 F200 S1000 turn1 T1 O1:6 b4 m2",
        "block O1:7 b5 m2",
        "#1=2 O1:7 b5 m2",
        "block O1:8 b6 m2",
        "block O10:16 b7 m2",
        "G1 3,4,-1>5,4,-1 F200 T1 comp0 O10:16 b7 m2",
        "modes G1 G91 comp0 D0 G43 H1 F200 S1000 turn1 T1 O10:16 b7 m3",
        "block O10:17 b8 m3",
        "modes G1 G90 comp0 D0 G43 H1 F200 S1000 turn1 T1 O10:17 b8 m3",
        "block O1:9 b9 m3",
        "G1 5,4,-1>0,10,-1 F200 T1 comp0 O1:9 b9 m3",
        "modes G1 G90 G16 comp0 D0 G43 H1 F200 S1000 turn1 T1 O1:9 b9 m4",
        "block O1:10 b10 m4",
        "G1 0,10,-1>10,0,-1 F200 T1 comp1 O1:10 b10 m4",
        "modes G1 G90 comp1 D1 G43 H1 F200 S1000 turn1 T1 O1:10 b10 m5",
        "block O1:11 b11 m5",
        "G1 10,0,-1>10,10,-1 F200 T1 comp1 O1:11 b11 m5",
        "block O1:12 b12 m6",
        "G1 10,10,-1>0,0,-1 F200 T1 comp0 O1:12 b12 m6",
        "modes G1 G90 comp0 D1 G43 H1 F200 S1000 turn1 T1 O1:12 b12 m7",
        "block O1:13 b13 m7",
        "G0 0,0,-1>0,0,5 F200 T1 comp0 O1:13 b13 m7",
        "modes G0 G90 comp0 D1 G43 H1 F200 S1000 turn0 T1 O1:13 b13 m8",
        "block O1:14 b14 m8",
        "end 0 15",
    };
    EXPECT_EQ(programmed.events, expected);
    // Behind the tool centre stage the compensated moves are offset by the
    // radius, 2 mm to the left, the cancel leaves from the offset, and every
    // other event is the same, in order.
    std::vector<std::string> offset = expected;
    offset[24] = "G1 0,10,-1>8,0,-1 F200 T1 comp1 O1:10 b10 m4";
    offset[27] = "G1 8,0,-1>8,10,-1 F200 T1 comp1 O1:11 b11 m5";
    offset[29] = "G1 8,10,-1>0,0,-1 F200 T1 comp0 O1:12 b12 m6";
    EXPECT_EQ(centre.events, offset);
}

// Two listeners hear the same run, and listening changes nothing of the result.
TEST(Sink, EveryListenerHearsTheSameEvents) {
    const CompiledText text = compileText(kProgram);
    CheckOptions options;
    options.tools = toolOne();
    Recorder first;
    Recorder second;
    Recorder behindCentre;
    ToolCentre stage(options.tools, behindCentre);
    MoveSink* listeners[] = {&first, &stage, &second};
    CheckResult heard;
    run(text, options, heard, listeners);
    EXPECT_EQ(first.events, second.events);
    EXPECT_EQ(behindCentre.events.back(), first.events.back());

    const CheckResult alone = run(text, options);
    EXPECT_EQ(heard.summary.moves, alone.summary.moves);
    EXPECT_EQ(heard.summary.feedLength, alone.summary.feedLength);
    EXPECT_EQ(heard.segments.size(), alone.segments.size());
    EXPECT_EQ(heard.centrePath.size(), alone.centrePath.size());
    EXPECT_EQ(heard.centreFirst, alone.centreFirst);
    EXPECT_EQ(heard.diagnostics.size(), alone.diagnostics.size());
    std::size_t moves = 0;
    for (const std::string& e : first.events) {
        moves += e.rfind("G", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(moves, static_cast<std::size_t>(alone.summary.moves));
}

// Hears each NC block's command too, as the expanded program's writer does.
class CommandRecorder final : public Recorder {
public:
    bool hearsCommands() const override { return true; }
    void command(const BlockCommand& c, const Place& p) override {
        std::string m;
        for (const int code : kMCodes) {
            m += (c.words.mCodes & mBit(code)) != 0 ? " M" + std::to_string(code) : "";
        }
        const std::string first = c.first != nullptr ? " to " + point(c.first->end) : "";
        events.push_back("command" + m + " words" + std::to_string(c.words.present) + " T" +
                         std::to_string(c.modes.tool) + " planned" +
                         std::to_string(c.words.planned) + " made" + std::to_string(c.words.made) +
                         first + where(p));
    }
    void commandDone(const Place& p) override { events.push_back("done" + where(p)); }
};

// A command comes after its block and before the block's effects, the modes
// it sets already in it; its end counts the block's moves. Listeners that do
// not hear commands are told nothing more, also beside one that does.
TEST(Sink, CommandsFrameTheirBlocksEffects) {
    const CompiledText text = compileText(kProgram);
    CheckOptions options;
    options.tools = toolOne();
    CommandRecorder commands;
    Recorder plain;
    MoveSink* listeners[] = {&commands, &plain};
    CheckResult result;
    run(text, options, result, listeners);
    const std::vector<std::string> firstBlocks = {
        "block O1:2 b0 m0",
        "command M6 words256 T1 planned0 made0 O1:2 b0 m0",
        "tool 1 O1:2 b0 m0",
        "modes G0 G90 comp0 D0 H0 F0 S0 turn0 T1 O1:2 b0 m0",
        "done O1:2 b0 m0",
        "block O1:3 b1 m0",
        // As planned then: X and Y of the start are not known yet.
        "command words1028 T1 planned1 made1 to 0,0,5 O1:3 b1 m0",
        "G0 3,4,100>3,4,5 F0 T1 comp0 O1:3 b1 m0",
        "modes G0 G90 comp0 D0 G43 H1 F0 S0 turn0 T1 O1:3 b1 m1",
        "done O1:3 b1 m1",
    };
    ASSERT_GE(commands.events.size(), firstBlocks.size());
    EXPECT_EQ(std::vector(commands.events.begin(), commands.events.begin() + 10), firstBlocks);
    std::vector<std::string> withoutCommands;
    for (const std::string& e : commands.events) {
        if (!e.starts_with("command") && !e.starts_with("done")) {
            withoutCommands.push_back(e);
        }
    }
    EXPECT_EQ(withoutCommands, plain.events);
    Recorder alone;
    MoveSink* one[] = {&alone};
    run(text, options, result, one);
    EXPECT_EQ(alone.events, plain.events);
}

// The expanded program is one more listener of the same run: beside the
// caller's listeners, and behind the tool centre, it writes what it writes
// alone, and they hear what they hear without it.
TEST(Sink, ExpandingIsOneMoreListener) {
    const CompiledText text = compileText(kProgram);
    for (const bool centreLine : {false, true}) {
        SCOPED_TRACE(centreLine);
        CheckOptions options;
        options.tools = toolOne();
        options.centreLine = centreLine;
        std::string alone;
        options.expandTo = [&alone](std::string_view piece) { alone.append(piece); };
        run(text, options);
        std::string beside;
        options.expandTo = [&beside](std::string_view piece) { beside.append(piece); };
        Recorder caller;
        Recorder behindCentre;
        ToolCentre stage(options.tools, behindCentre);
        MoveSink* listeners[] = {&caller, &stage};
        CheckResult result;
        run(text, options, result, listeners);
        EXPECT_EQ(beside, alone);
        EXPECT_NE(alone.find(centreLine ? "G1 X8. Y0." : "G41 G1 X10. Y0. D1"), std::string::npos)
            << alone;

        Recorder quiet;
        Recorder quietCentre;
        ToolCentre quietStage(options.tools, quietCentre);
        MoveSink* without[] = {&quiet, &quietStage};
        CheckOptions noExpansion = options;
        noExpansion.expandTo = nullptr;
        CheckResult unexpanded;
        run(text, noExpansion, unexpanded, without);
        EXPECT_EQ(caller.events, quiet.events);
        EXPECT_EQ(behindCentre.events, quietCentre.events);
    }
}

// A run that stops tells why, after the moves it made.
TEST(Sink, TheEndTellsWhy) {
    struct Case {
        const char* program;
        EndReason reason;
    } const cases[] = {
        {"G0 X1. Y1. Z1.\nM30\n", EndReason::Ended},
        {"N1 G0 X1. Y1. Z1.\nGOTO1\n", EndReason::BlockLimit},
        {"G0 X1. Y1. Z1.\n#1=1/0\n", EndReason::Error},
    };
    for (const Case& c : cases) {
        CheckOptions options;
        options.blockLimit = 100;
        Recorder r;
        MoveSink* listeners[] = {&r};
        CheckResult result;
        run(compileText(c.program), options, result, listeners);
        ASSERT_FALSE(r.events.empty());
        EXPECT_EQ(r.events.back().rfind("end " + std::to_string(static_cast<int>(c.reason)), 0), 0u)
            << c.program << r.events.back();
        EXPECT_EQ(r.events.front(), "block O0:1 b0 m0") << c.program;
    }
}

// The centre path written in one run is what two runs wrote: every golden
// program with a tool of 2 mm in every register.
TEST(Sink, CentreLineOfEveryGoldenAsBefore) {
    namespace fs = std::filesystem;
    const fs::path tools = fs::temp_directory_path() / "tesmara-sink-test-tools.csv";
    {
        std::ofstream csv(tools);
        csv << "tool,diameter\n";
        for (int t = 1; t <= 99; ++t) {
            csv << t << ",2\n";
        }
    }
    const fs::path expectedDir =
        fs::path(TESMARA_GOLDEN_DIR) / ".." / "check" / "out" / "centre_line";
    int compared = 0;
    for (const auto& op : fs::directory_iterator(TESMARA_GOLDEN_DIR)) {
        for (const auto& file : fs::directory_iterator(op.path())) {
            if (file.path().extension() != ".nc") {
                continue;
            }
            const std::string in = file.path().string();
            const std::string table = tools.string();
            const std::string_view args[] = {"expand", in, "--centre-line", "--tool-table", table};
            std::ostringstream out, err;
            const int status = cli::run(args, out, err);
            const fs::path expected = expectedDir / op.path().filename() / file.path().filename();
            if (!fs::exists(expected)) {
                EXPECT_NE(status, cli::kOk) << in;
                EXPECT_EQ(out.str(), "") << in;
                continue;
            }
            std::ifstream stream(expected, std::ios::binary);
            const std::string before((std::istreambuf_iterator<char>(stream)), {});
            EXPECT_EQ(status, cli::kOk) << in << err.str();
            EXPECT_EQ(out.str(), before) << in;
            ++compared;
        }
    }
    fs::remove(tools);
    EXPECT_GE(compared, 10);
}

}  // namespace
}  // namespace tesmara::check
