// The expanded program of every operation, run through LinuxCNC's standalone
// interpreter rs274 from several start points, moves as the checker says the
// original does: an independent reading of the same G-code.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "check/check.hpp"
#include "check/generated.hpp"
#include "check/text/format.hpp"

namespace tesmara::check {
namespace {

namespace fs = std::filesystem;

constexpr double kTol = 2e-3;  // both sides print four decimals
constexpr double kMmPerInch = 25.4;

// One move as both sides describe it: kind R(apid), F(eed), A(rc ccw), C(w).
struct Move {
    char kind;
    Point3 end;
    double centreX = 0.0;
    double centreY = 0.0;
};

std::string describe(const Move& m) {
    std::ostringstream out;
    out << m.kind << " " << m.end.x << " " << m.end.y << " " << m.end.z;
    if (m.kind == 'A' || m.kind == 'C') {
        out << " centre " << m.centreX << " " << m.centreY;
    }
    return out.str();
}

bool same(const Point3& a, const Point3& b) {
    return std::fabs(a.x - b.x) < kTol && std::fabs(a.y - b.y) < kTol &&
           std::fabs(a.z - b.z) < kTol;
}

// Lines that go nowhere are dropped, as the checker drops them.
void append(std::vector<Move>& moves, Point3& at, const Move& m) {
    const bool arc = m.kind == 'A' || m.kind == 'C';
    if (arc || !same(at, m.end)) {
        moves.push_back(m);
    }
    at = m.end;
}

std::vector<Move> checkerMoves(const CheckResult& r, Point3 at) {
    std::vector<Move> moves;
    for (const Segment& s : r.segments) {
        const char kind = s.kind == MoveKind::Rapid ? 'R'
                          : s.shape == Shape::Line  ? 'F'
                          : s.clockwise             ? 'C'
                                                    : 'A';
        append(moves, at, {kind, s.end, s.centreX, s.centreY});
    }
    return moves;
}

// STRAIGHT_TRAVERSE, STRAIGHT_FEED and ARC_FEED of rs274's canonical output;
// the move to the start point ends where `at` already is and is dropped.
std::vector<Move> canonicalMoves(const std::string& text, Point3 at) {
    const std::regex call(R"((STRAIGHT_TRAVERSE|STRAIGHT_FEED|ARC_FEED)\(([^)]*)\))");
    std::vector<Move> moves;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), call);
         it != std::sregex_iterator(); ++it) {
        std::vector<double> v;
        std::istringstream args(std::regex_replace((*it)[2].str(), std::regex(","), " "));
        for (double x; args >> x;) {
            v.push_back(x);
        }
        const std::string name = (*it)[1];
        if (name == "ARC_FEED") {
            append(moves, at, {v[4] > 0 ? 'A' : 'C', {v[0], v[1], v[5]}, v[2], v[3]});
        } else {
            append(moves, at, {name == "STRAIGHT_FEED" ? 'F' : 'R', {v[0], v[1], v[2]}});
        }
    }
    return moves;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class Peer : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("tesmara-peer-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        std::ofstream tools(m_dir / "tools.tbl");
        for (int t = 1; t <= 99; ++t) {
            tools << "T" << t << " P" << t << " D0 Z0 ;\n";
        }
        // rs274 keeps its parameters in inches: G28's reference point.
        const CheckOptions defaults;
        std::ofstream(m_dir / "params.var")
            << "5161 " << defaults.reference.x / kMmPerInch << "\n5162 "
            << defaults.reference.y / kMmPerInch << "\n5163 "
            << formatNumber(defaults.reference.z / kMmPerInch, 12) << "\n5220 1\n";
    }
    void TearDown() override { fs::remove_all(m_dir); }

public:
    // The canonical output of `program`, or a failure naming rs274's complaint.
    std::string runRs274(const std::string& program) {
        std::ofstream(m_dir / "in.ngc", std::ios::binary) << program;
        const std::string command = "cd '" + m_dir.string() +
                                    "' && rs274 -t tools.tbl -v params.var -g in.ngc out.txt"
                                    " </dev/null >log.txt 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_EQ(status, 0) << "rs274 (Debian package linuxcnc-uspace) failed:\n"
                             << readFile(m_dir / "log.txt") << program;
        return readFile(m_dir / "out.txt");
    }

private:
    fs::path m_dir;
};

// Expands `program` once, without a start point, and runs the expansion in
// rs274 from each start, against the checker's run of the original from there.
void expectPeerAgrees(const std::string& program, Peer& peer) {
    CheckOptions options;
    std::string expanded;
    options.expandTo = [&expanded](std::string_view piece) { expanded.append(piece); };
    const CheckResult unknownStart = checkProgram(program, options);
    ASSERT_FALSE(unknownStart.hasError()) << renderMessage(unknownStart.diagnostics.front());
    const std::string unknownText = expanded;
    std::string body = unknownText;
    body = body.substr(body.find("G90 G17 G94"));
    body = body.substr(0, body.rfind('%'));

    for (const Point3 start : {Point3{0, 0, 0}, Point3{-200, 150, 50}, Point3{300, -20, 250}}) {
        const std::string where = "from " + formatNumber(start.x) + "," + formatNumber(start.y) +
                                  "," + formatNumber(start.z);
        options.start = start;
        expanded.clear();
        const CheckResult original = checkProgram(program, options);
        EXPECT_EQ(expanded, unknownText)
            << "the expanded program does not depend on the start " << where;
        const std::string preamble = "G90 G0 X" + formatNumber(start.x) + " Y" +
                                     formatNumber(start.y) + " Z" + formatNumber(start.z) + "\n";
        // The expansion dwells in seconds with X, as the control does; rs274 takes them with P.
        const std::string dwellsWithP = std::regex_replace(body, std::regex("G4 X"), "G4 P");
        const std::vector<Move> theirs =
            canonicalMoves(peer.runRs274(preamble + dwellsWithP), start);
        const std::vector<Move> ours = checkerMoves(original, start);
        ASSERT_FALSE(ours.empty());
        ASSERT_EQ(theirs.size(), ours.size()) << where;
        for (std::size_t i = 0; i < ours.size(); ++i) {
            const Move& a = ours[i];
            const Move& b = theirs[i];
            const bool arc = a.kind == 'A' || a.kind == 'C';
            const bool agree = a.kind == b.kind && same(a.end, b.end) &&
                               (!arc || (std::fabs(a.centreX - b.centreX) < kTol &&
                                         std::fabs(a.centreY - b.centreY) < kTol));
            EXPECT_TRUE(agree) << where << ", move " << i << ": checker " << describe(a)
                               << ", rs274 " << describe(b);
        }
    }
}

TEST_P(Peer, ExpandedProgramMovesAsTheOriginalFromAnyStart) {
    expectPeerAgrees(
        generated(goldenArgs(fs::path(TESMARA_GOLDEN_DIR) / GetParam() / "typical.args")), *this);
}

// What the operations do not write: a first move in Z only, a reference return
// through an intermediate point, incremental and polar moves under G52.
TEST_F(Peer, ReferenceReturnsShiftsAndPolarMovesAgree) {
    expectPeerAgrees(
        "T1 M6\nM3 S1000\nG43 H1 Z20.\nG52 X30. Y10.\nG0 X5. Y5.\nG91 G1 X10. Y-5. F500.\n"
        "G90 G16 G1 X8. Y45.\nY135.\nG15 G0 Z30.\nG90 G28 X0 Z40.\nG0 X-10. Y-10.\n"
        "G91 G28 X0 Y0\nG52 X0 Y0\nM30\n",
        *this);
}

// Polar steps under G91, also under G52, from the three starts.
TEST_F(Peer, PolarIncrementsAgreeFromAnyStart) {
    expectPeerAgrees(
        "T1 M6\nM3 S1000\nG43 H1 Z20.\nG52 X30. Y10.\nG90 G16 G1 X8. Y45. F500.\nG91 Y90.\n"
        "X2. Y45.\nG90 G15 G0 Z30.\nG52 X0 Y0\nM30\n",
        *this);
}

// The same steps against rs274's own polar words, @ radius and ^ angle, which
// in G91 add to the present radius and angle as the checker's G16 does.
TEST_F(Peer, PolarIncrementsStepAsRs274sPolarWords) {
    const Point3 start{0, 0, 0};
    CheckOptions options;
    options.start = start;
    const CheckResult ours = checkProgram(
        "G0 Z5.\nG90 G16 G0 X30. Y0\nG91 Y120.\nY120.\nX5. Y-30.\nG90 G15 G0 X0 Y0\nM30\n",
        options);
    ASSERT_FALSE(ours.hasError()) << renderMessage(ours.diagnostics.front());
    const std::vector<Move> theirs =
        canonicalMoves(runRs274("G21 G90 G0 X0 Y0 Z0\nG0 Z5\nG0 @30 ^0\nG91 ^120\n^120\n@5 ^-30\n"
                                "G90 G0 X0 Y0\nM2\n"),
                       start);
    const std::vector<Move> mine = checkerMoves(ours, start);
    ASSERT_EQ(mine.size(), theirs.size());
    for (std::size_t i = 0; i < mine.size(); ++i) {
        EXPECT_TRUE(same(mine[i].end, theirs[i].end))
            << "move " << i << ": checker " << describe(mine[i]) << ", rs274 "
            << describe(theirs[i]);
    }
}

void expectSameMoves(const std::vector<Move>& ours, const std::vector<Move>& theirs,
                     const std::string& what) {
    ASSERT_EQ(ours.size(), theirs.size()) << what;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        EXPECT_TRUE(ours[i].kind == theirs[i].kind && same(ours[i].end, theirs[i].end))
            << what << ", move " << i << ": checker " << describe(ours[i]) << ", rs274 "
            << describe(theirs[i]);
    }
}

// Canned cycles as the checker runs them, and as it expands them to plain
// moves, against rs274's own cycles. rs274's dwell P is in seconds (also
// G4's, where we write X), its repeat count is L, G86 wants its P, its pecks
// come back by 0.010 inch, and its G89 feeds out to the return level where
// the Fanuc-style control feeds to R only: G89 is compared under G99.
TEST_F(Peer, CannedCyclesMoveAsRs274s) {
    struct Case {
        const char* ours;
        const char* theirs;  // empty: the same text
    } const cases[] = {
        {"G98 G81 X10. Y10. Z-5. R2. F100.\nX20.\nY20.", ""},
        {"G99 G81 X10. Y10. Z-5. R2. F100.\nX20.\nY20.", ""},
        {"G99 G82 X10. Y10. Z-5. R2. P500 F100.\nX20.", "G99 G82 X10 Y10 Z-5 R2 P0.5 F100\nX20"},
        {"G98 G83 X10. Y10. Z-7. R2. Q2.5 F100.\nX20.", ""},
        {"G99 G73 X10. Y10. Z-7. R2. Q2.5 F100.\nX20.", ""},
        {"G98 G85 X10. Y10. Z-5. R2. F100.\nX20.", ""},
        {"G99 G86 X10. Y10. Z-5. R2. F100.\nX20.", "G99 G86 X10 Y10 Z-5 R2 P0 F100\nX20"},
        {"G99 G89 X10. Y10. Z-5. R2. P300 F100.", "G99 G89 X10 Y10 Z-5 R2 P0.3 F100"},
        {"G91 G98 G81 X10. Y5. Z-7. R-18. K3 F100.", "G91 G98 G81 X10 Y5 Z-7 R-18 L3 F100"},
        {"G91 G99 G83 X10. Z-7. R-18. Q3. K2 F100.", "G91 G99 G83 X10 Z-7 R-18 Q3 L2 F100"},
    };
    constexpr double kRs274PeckReturn = 0.254;
    const Point3 start{0, 0, 20};
    for (const Case& c : cases) {
        CheckOptions options;
        options.start = start;
        options.peckReturn = kRs274PeckReturn;
        std::string expanded;
        options.expandTo = [&expanded](std::string_view piece) { expanded.append(piece); };
        const std::string program = std::string("M3 S1000\n") + c.ours + "\nG80\nM30\n";
        const CheckResult r = checkProgram(program, options);
        ASSERT_FALSE(r.hasError()) << c.ours << ": " << renderMessage(r.diagnostics.front());
        const std::vector<Move> ours = checkerMoves(r, start);
        const std::string preamble = "G21 G90 G0 X0 Y0 Z20\nM3 S1000\n";
        const std::string theirs = *c.theirs != '\0' ? c.theirs : c.ours;
        expectSameMoves(ours, canonicalMoves(runRs274(preamble + theirs + "\nG80\nM2\n"), start),
                        c.ours);
        std::string body = expanded.substr(expanded.find("G90 G17 G94"));
        body = body.substr(0, body.rfind('%'));
        body = std::regex_replace(body, std::regex("G4 X"), "G4 P");
        expectSameMoves(ours, canonicalMoves(runRs274(preamble + body), start),
                        std::string("expanded ") + c.ours);
    }
}

// Planes, a work offset G10 sets, a machine move and a reference return,
// against rs274, each block's end in machine coordinates (rs274 prints its
// moves in the work coordinates of SET_G5X_OFFSET). The checker makes a G18
// or G19 arc of chords: each ends on rs274's circle.
TEST_F(Peer, PlanesOffsetsAndMachineMovesAsRs274s) {
    const std::string program =
        "G90 G0 X0 Y0 Z0\nG18 G1 X10. F100.\nG2 X20. Z-10. I0 K-10.\nG3 X30. Z0 R10. Y5.\n"
        "G19 G2 Y15. Z-10. J0 K-10.\nG17 G3 X20. Y25. I-10. J0\nG10 L2 P2 X-100. Y-50. Z-20.\n"
        "G55 G0 X0 Y0 Z0\nG53 Z0\nG28 X5. Y5.\nM30\n";
    const Point3 start{0, 0, 0};
    CheckOptions options;
    options.start = start;
    const CheckResult r = checkProgram("M3 S1000\n" + program, options);
    ASSERT_FALSE(r.hasError()) << renderMessage(r.diagnostics.front());
    // rs274's moves: their ends and, for arcs, the centre and radius in the plane.
    struct Theirs {
        Point3 end;
        int plane = 0;  // 0 XY, 1 XZ, 2 YZ
        double first = 0, second = 0, radius = 0;
        bool arc = false;
    };
    std::vector<Theirs> theirs;
    const std::string canon = runRs274("G21 " + program);
    const std::regex call(
        R"((SELECT_PLANE|SET_G5X_OFFSET|STRAIGHT_TRAVERSE|STRAIGHT_FEED|ARC_FEED)\(([^)]*)\))");
    int plane = 0;
    Point3 offset;
    Point3 at = start;
    for (auto it = std::sregex_iterator(canon.begin(), canon.end(), call);
         it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1];
        const std::string args = (*it)[2];
        if (name == "SELECT_PLANE") {
            plane = args.find("XZ") != std::string::npos   ? 1
                    : args.find("YZ") != std::string::npos ? 2
                                                           : 0;
            continue;
        }
        std::vector<double> v;
        std::istringstream in(std::regex_replace(args, std::regex(","), " "));
        for (double x; in >> x;) {
            v.push_back(x);
        }
        if (name == "SET_G5X_OFFSET") {
            offset = {v[1], v[2], v[3]};
            continue;
        }
        Theirs t;
        if (name == "ARC_FEED") {
            t.arc = true;
            t.plane = plane;
            t.end = plane == 0   ? Point3{v[0], v[1], v[5]}
                    : plane == 1 ? Point3{v[1], v[5], v[0]}
                                 : Point3{v[5], v[0], v[1]};
            const Point3 c = plane == 0   ? Point3{v[2], v[3], 0}
                             : plane == 1 ? Point3{v[3], 0, v[2]}
                                          : Point3{0, v[2], v[3]};
            t.first = v[2];
            t.second = v[3];
            const Point3 s = at;
            t.radius = plane == 0   ? std::hypot(s.x - c.x, s.y - c.y)
                       : plane == 1 ? std::hypot(s.z - c.z, s.x - c.x)
                                    : std::hypot(s.y - c.y, s.z - c.z);
        } else {
            t.end = {v[0], v[1], v[2]};
        }
        const bool nowhere = !t.arc && same(t.end, at);
        at = t.end;
        t.end = {t.end.x + offset.x, t.end.y + offset.y, t.end.z + offset.z};
        if (nowhere) {
            continue;  // the checker makes no move that goes nowhere
        }
        if (t.arc) {
            t.first += plane == 0 ? offset.x : plane == 1 ? offset.z : offset.y;
            t.second += plane == 0 ? offset.y : plane == 1 ? offset.x : offset.z;
        }
        theirs.push_back(t);
    }
    // The checker's moves, the chords of one block as one move.
    std::vector<std::vector<Segment>> ours;
    for (const Segment& s : r.segments) {
        const bool chord = !ours.empty() && s.kind == MoveKind::Feed && s.shape == Shape::Line &&
                           ours.back().back().line == s.line &&
                           ours.back().back().kind == MoveKind::Feed;
        if (chord) {
            ours.back().push_back(s);
        } else {
            ours.push_back({s});
        }
    }
    ASSERT_EQ(ours.size(), theirs.size()) << canon;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        const Theirs& t = theirs[i];
        EXPECT_TRUE(same(ours[i].back().end, t.end))
            << "move " << i << ": checker " << describe({'F', ours[i].back().end}) << ", rs274 "
            << describe({'F', t.end});
        if (!t.arc || t.plane == 0) {
            continue;
        }
        EXPECT_GT(ours[i].size(), 20u) << "move " << i;
        for (const Segment& s : ours[i]) {
            const Point3& p = s.end;
            const double off = t.plane == 1 ? std::hypot(p.z - t.first, p.x - t.second)
                                            : std::hypot(p.y - t.first, p.z - t.second);
            EXPECT_NEAR(off, t.radius, kTol) << "move " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Operations, Peer, testing::ValuesIn(typicalCases()), [](const auto& info) {
    std::string name = info.param;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

}  // namespace
}  // namespace tesmara::check
