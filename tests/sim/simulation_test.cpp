// Whole programs through the simulation: analytic parts, faults and bad input.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "sim/export.hpp"
#include "sim/local_measure.hpp"
#include "sim/simulation.hpp"

namespace tesmara::sim {
namespace {

check::ToolTable table(std::initializer_list<check::ToolEntry> tools) {
    return check::ToolTable{std::vector<check::ToolEntry>(tools)};
}

// Only move recording sees the tool table, through CheckOptions; simulate then works from the
// recorded moves alone, so a tool missing from the table shows up in the moves, not in the
// options.
SimOutcome simulateText(const std::string& program, const check::ToolTable& tools,
                        SimOptions options = {}) {
    check::CheckOptions run;
    run.tools = tools;
    const MoveList moves = recordMoves(check::compileText(program), run);
    return simulate(moves, options);
}

// The width of what was cut below `level` along the row or column through (x, y).
double cutWidth(const HeightField& f, double x, double y, double level, bool alongX) {
    // Counts the cells below the level rather than measuring from first to last, so two separate
    // cuts on the same row add their widths; the result is that count times the cell size.
    int count = 0;
    const std::int64_t n = alongX ? f.columns() : f.rows();
    for (std::int64_t i = 0; i < n; ++i) {
        const double px = alongX ? f.xOf(i) : x;
        const double py = alongX ? y : f.yOf(i);
        count += f.heightAt(px, py) < level ? 1 : 0;
    }
    return count * f.cell();
}

TEST(Simulation, CircleWithCompensationCutsTheHoleTheProgramAsks) {
    // G41 on a counter-clockwise full circle of radius 10 keeps the tool centre inside it, at
    // radius 5 for the Ø10 tool, so the cut reaches radius 10: a hole 20 across. The plunge at X0
    // Y0 cuts the centre to Z-6.
    const std::string program =
        "T3 M6\nG0 G90 X0 Y0 Z3.\nG01 Z-6. F300\nG41 G01 X10. Y0 D3\nG03 I-10.\n"
        "G40 G01 X0 Y0\nG0 Z30.\nM30\n";
    const SimOutcome out = simulateText(program, table({{3, 10.0, 0}}));
    ASSERT_EQ(out.status, SimStatus::Done);
    const HeightField& f = out.field;
    // A level of -5.9 sits just above the floor, so only cells cut to the full depth count; the
    // tolerance is two cells on either edge.
    EXPECT_NEAR(cutWidth(f, 0, 0, -5.9F, true), 20.0, 2 * f.cell());
    EXPECT_NEAR(cutWidth(f, 0, 0, -5.9F, false), 20.0, 2 * f.cell());
    EXPECT_FLOAT_EQ(f.heightAt(0, 0), -6.0F);
    // At X10.5, half a millimetre outside the wall, the stock top at Z0 stays untouched.
    EXPECT_FLOAT_EQ(f.heightAt(10.5, 0), 0.0F);
    EXPECT_TRUE(out.faults.empty());
    // The hole's volume is π · 10² · 6, allowed 2% for the wall drawn in cells.
    EXPECT_NEAR(out.volumeRemoved, std::numbers::pi * 100 * 6, 0.02 * std::numbers::pi * 100 * 6);
}

TEST(Simulation, FacePassAtYZeroLeavesAStripAsWideAsTheTool) {
    const std::string program = "T1 M6\nG0 X-20. Y0 Z3.\nG01 Z-1. F500\nX60.\nG0 Z30.\nM30\n";
    const SimOutcome out = simulateText(program, table({{1, 16.0, 0}}));
    ASSERT_EQ(out.status, SimStatus::Done);
    // The 16 mm tool runs along X at Y0, so the strip across Y at X20 is as wide as the tool,
    // within one cell.
    EXPECT_NEAR(cutWidth(out.field, 20, 0, -0.5F, false), 16.0, out.field.cell());
}

TEST(Simulation, FaultsOnTheMaterialNameTheirLine) {
    struct Case {
        const char* program;
        check::ToolEntry tool;
        FaultCode code;
        int line;
        double depth;
    };
    // Each expected depth is how far the move goes past the tool entry's value: the feed to Z-30
    // against 20 gives 10, and the plunge to Z-45 against 40 gives 5. The rapid to Z-2 cuts 2
    // deep.
    const Case cases[] = {
        {"G0 X0 Y0 Z3.\nG0 Z-2.\nM30\n", {1, 10.0, 0}, FaultCode::RapidCutsMaterial, 2, 2.0},
        {"G0 X0 Y0 Z3.\nG01 X20. Z-30. F100\nM30\n",
         {1, 10.0, 0, 0.0, 20.0},
         FaultCode::CutBeyondFlutes,
         2,
         10.0},
        {"G0 X0 Y0 Z3.\nG01 Z-45. F100\nM30\n",
         {1, 10.0, 0, 0.0, 0.0, 40.0, 30.0},
         FaultCode::HolderHitsStock,
         2,
         5.0},
    };
    for (const Case& c : cases) {
        const std::string program = "T1 M6\n" + std::string(c.program);
        SimOptions options;
        options.depthBelowCut = 20.0;
        const SimOutcome out = simulateText(program, table({c.tool}), options);
        ASSERT_EQ(out.faults.size(), 1u) << c.program;
        EXPECT_EQ(out.faults[0].code, c.code) << c.program;
        // Each program is run with "T1 M6" added in front, so its lines are one further down than
        // in the case text.
        EXPECT_EQ(out.faults[0].line, c.line + 1) << c.program;
        EXPECT_NEAR(out.faults[0].depth, c.depth, 1e-3) << c.program;
    }
}

// A plunge follows its own bore: deeper than the flutes in one block or
// in two, nothing but the tip cuts.
TEST(Simulation, APlungeDeeperThanTheFlutesIsNoFaultHoweverSplit) {
    for (const char* plunge : {"G01 Z-12. F100\n", "G01 Z-6. F100\nZ-12.\n"}) {
        const std::string program = "T1 M6\nG0 X0 Y0 Z3.\n" + std::string(plunge) + "G0 Z3.\nM30\n";
        // Both programs reach Z-12 with flutes of 8. The volume is one bore, π · 5² · 12, within
        // 3%, however the plunge is split.
        const SimOutcome out = simulateText(program, table({{1, 10.0, 0, 0.0, 8.0}}));
        ASSERT_EQ(out.status, SimStatus::Done);
        EXPECT_TRUE(out.faults.empty()) << plunge << faultCodeName(out.faults.front().code);
        EXPECT_NEAR(out.volumeRemoved, std::numbers::pi * 25 * 12,
                    0.03 * std::numbers::pi * 25 * 12)
            << plunge;
    }
}

// A fault names the line and the block as executed: in a loop the block
// count runs on past the line numbers and the moves.
TEST(Simulation, AFaultInALoopNamesItsLineAndBlock) {
    const std::string program =
        "T1 M6\nG0 X0 Y0 Z3.\n#1=0\nWHILE[#1LT2]DO1\nG01 Z-1. F100\nG0 Z3.\n#1=#1+1\nEND1\n"
        "G0 X20. Z-1.\nM30\n";
    const SimOutcome out = simulateText(program, table({{1, 6.0, 0}}));
    ASSERT_EQ(out.faults.size(), 1u);
    EXPECT_EQ(out.faults[0].code, FaultCode::RapidCutsMaterial);
    EXPECT_EQ(out.faults[0].line, 9);
    // Three blocks before the loop, two turns of five (WHILE, three, END),
    // and the WHILE that ends it.
    EXPECT_EQ(out.faults[0].block, 14);
}

// The holder is a cylinder above the stick-out: it meets a pin standing in
// the tool's way before the tool cuts the pin down, unless it stands high enough.
TEST(Simulation, HolderMeetsAPinBeforeTheToolCutsIt) {
    const std::string program = "T2 M6\nG0 X-40. Y0 Z5.\nG0 Z-10.\nG01 X40. F500\nG0 Z30.\nM30\n";
    SimOptions pin;
    // A cell of 0.05 puts about 40 cells across a pin only 2 mm wide, enough to resolve it under a
    // Ø10 tool.
    pin.stock = StockBox{-1, -3, 1, 3, 0, -20};  // narrower than the tool
    pin.cell = 0.05;
    struct Case {
        double stickOut;
        std::size_t faults;
    };
    // The pin's top is at Z0 and the tool runs at Z-10. A stick-out of 5 puts the holder 5 into
    // the pin, the depth expected; a stick-out of 15 keeps it 5 above.
    for (const Case c : {Case{5.0, 1}, Case{15.0, 0}}) {
        const SimOutcome out =
            simulateText(program, table({{2, 10.0, 0, 0.0, 12.0, c.stickOut, 30.0}}), pin);
        ASSERT_EQ(out.status, SimStatus::Done);
        ASSERT_EQ(out.faults.size(), c.faults) << "stick-out " << c.stickOut;
        if (c.faults > 0) {
            EXPECT_EQ(out.faults[0].code, FaultCode::HolderHitsStock);
            EXPECT_EQ(out.faults[0].line, 4);
            EXPECT_NEAR(out.faults[0].depth, 5.0, 1e-3);
        }
        EXPECT_FLOAT_EQ(out.field.heightAt(0, 0), -10.0F) << "the tool cuts the pin either way";
    }
}

TEST(Simulation, BadInputIsToldAndNeverReachesTheField) {
    const check::ToolTable tools = table({{1, 10.0, 0}});
    const std::string program = "T1 M6\nG0 X0 Y0 Z3.\nG01 Z-1. F100\nX50.\nM30\n";
    SimOptions fine;
    // At 0.001 mm the field would need more cells than allowed, so the run stops before any field
    // is made and reports how many cells it would have needed.
    fine.cell = 0.001;
    const SimOutcome tooMany = simulateText(program, tools, fine);
    EXPECT_EQ(tooMany.status, SimStatus::TooManyCells);
    EXPECT_GT(tooMany.cellsNeeded, 16'000'000);

    SimOptions empty;
    // The box's bounds enclose no stock at all.
    empty.stock = StockBox{10, 0, 0, 10, 0, -5};
    EXPECT_EQ(simulateText(program, tools, empty).status, SimStatus::BadStock);
    EXPECT_EQ(simulateText("G0 X0 Y0 Z30.\nM30\n", tools).status, SimStatus::NoMoves);

    // The flag is already set when the run starts, so it ends as Cancelled rather than Done.
    std::atomic<bool> cancel{true};
    SimOptions cancelled;
    cancelled.cancel = &cancel;
    EXPECT_EQ(simulateText(program, tools, cancelled).status, SimStatus::Cancelled);

    // A hand-built list: the first feed ends at a NaN X and is skipped, and the second still runs.
    // No tool change is recorded, so tool 0 is the one named.
    MoveList nan;
    check::Segment s;
    s.kind = check::MoveKind::Feed;
    s.end = {std::nan(""), 0, -1};
    nan.moves.push_back({s, {}});
    s.end = {5, 0, -1};
    nan.moves.push_back({s, {}});
    SimOptions stock;
    stock.stock = StockBox{-10, -10, 10, 10, 0, -5};
    const SimOutcome skipped = simulate(nan, stock);
    EXPECT_EQ(skipped.movesSkipped, 1u);
    EXPECT_EQ(skipped.nominalTools, std::vector<int>{0}) << "no tool 0 in an empty table";
}

// The triangles of a binary STL, each as its three corners.
std::vector<std::array<std::array<float, 3>, 3>> stlTriangles(const std::string& stl) {
    std::uint32_t count = 0;
    // A binary STL has an 80-byte header, a 32-bit triangle count, then 50 bytes per triangle: a
    // 12-byte normal, three 12-byte corners and 2 more bytes. The size check and the loop bound
    // keep a short file from being read past its end.
    std::memcpy(&count, stl.data() + 80, 4);
    EXPECT_EQ(stl.size(), 84 + 50 * static_cast<std::size_t>(count));
    std::vector<std::array<std::array<float, 3>, 3>> triangles(count);
    for (std::uint32_t t = 0; t < count && 84 + 50 * (t + 1) <= stl.size(); ++t) {
        std::memcpy(triangles[t].data(), stl.data() + 84 + 50 * t + 12, 36);
    }
    return triangles;
}

TEST(Simulation, StlIsClosedAndBoundedByTheStock) {
    SimOptions options;
    options.stock = StockBox{-15, -12, 15, 12, 0, -8};
    options.cell = 0.5;
    // A Ø6 plunge to Z-3, then a clockwise half circle about X2.5 that ends at X5.
    const SimOutcome out =
        simulateText("T1 M6\nG0 X0 Y0 Z3.\nG01 Z-3. F100\nG02 X5. I2.5\nG0 Z3.\nM30\n",
                     table({{1, 6.0, 0}}), options);
    ASSERT_EQ(out.status, SimStatus::Done);
    using Point = std::array<float, 3>;
    // Closed: every edge met as often the other way. A column touching
    // another only at a corner meets it along one edge twice.
    std::map<std::pair<Point, Point>, int> edges;
    std::array<float, 3> low{1e9F, 1e9F, 1e9F}, high{-1e9F, -1e9F, -1e9F};
    // For a closed, consistently wound mesh, the signed volumes of the tetrahedra from each
    // triangle to the origin sum to the volume enclosed.
    double volume = 0.0;
    for (const auto& v : stlTriangles(partStl(out.field))) {
        for (int i = 0; i < 3; ++i) {
            ++edges[{v[i], v[(i + 1) % 3]}];
            for (int a = 0; a < 3; ++a) {
                low[a] = std::min(low[a], v[i][a]);
                high[a] = std::max(high[a], v[i][a]);
            }
        }
        // The signed volume of the tetrahedron to the origin.
        volume += (double{v[0][0]} * (double{v[1][1]} * v[2][2] - double{v[1][2]} * v[2][1]) -
                   double{v[0][1]} * (double{v[1][0]} * v[2][2] - double{v[1][2]} * v[2][0]) +
                   double{v[0][2]} * (double{v[1][0]} * v[2][1] - double{v[1][1]} * v[2][0])) /
                  6;
    }
    // Each directed edge must be met as often in the reverse direction. An edge with no reverse
    // leaves a hole, and an edge met unevenly leaves a fold.
    for (const auto& [edge, n] : edges) {
        const auto reverse = edges.find({edge.second, edge.first});
        ASSERT_TRUE(reverse != edges.end()) << "an open edge";
        ASSERT_EQ(reverse->second, n) << "an edge met unevenly";
    }
    // The part's bounding box is the stock box, so no face strays outside it.
    EXPECT_EQ(low, (std::array<float, 3>{-15, -12, -8}));
    EXPECT_EQ(high, (std::array<float, 3>{15, 12, 0}));
    // The stock is 30 · 24 · 8 = 5760, and the solid must hold that less what was cut.
    EXPECT_NEAR(volume, 30.0 * 24 * 8 - out.volumeRemoved, 0.25 * 0.5 * 0.5) << "within a cell";

    // A face of one depth is a few faces, whatever the cells.
    SimOptions fine;
    // At 0.05 the field is 2000 × 2000 cells. The 300 mm tool run along Y at X-20 reaches X130, so
    // it faces the whole top to Z-2; one triangle per cell would far exceed 300.
    fine.stock = StockBox{0, 0, 100, 100, 0, -10};
    fine.cell = 0.05;
    const SimOutcome faced =
        simulateText("T1 M6\nG0 X-20. Y-20. Z3.\nG01 Z-2. F100\nG01 X-20. Y120.\nG0 Z3.\nM30\n",
                     table({{1, 300.0, 0}}), fine);
    ASSERT_EQ(faced.status, SimStatus::Done);
    const std::string flat = partStl(faced.field);
    EXPECT_LT(stlTriangles(flat).size(), 300u);
}

TEST(Simulation, StopsAtTheBlockAskedAndSaysWhichMoveCutAPlace) {
    const std::string program = "T1 M6\nG0 X0 Y0 Z3.\nG01 Z-1. F100\nX20.\nZ-2.\nX0\nG0 Z3.\nM30\n";
    check::CheckOptions run;
    run.tools = table({{1, 6.0, 0}});
    const MoveList moves = recordMoves(check::compileText(program), run);
    SimOptions options;
    // Only the first pass at Z-1 is cut, so the place at X10 is still 1 deep and not 2.
    options.untilBlock = moves.moves[4].place.block;  // before the second pass
    const SimOutcome part = simulate(moves, options);
    EXPECT_FLOAT_EQ(part.field.heightAt(10, 0), -1.0F);
    const auto first = moveThatCut(moves, {}, 10, 0, -1.0F);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->place.line, 4);
}

// A field too coarse for a tolerance never ticks: the feature is cut again
// on a fine field of its own, or told as not measured.
TEST(Simulation, AFeatureOnCoarseCellsIsCutAgainOrNotMeasured) {
    const std::string program =
        "T3 M6\nG0 G90 X40. Y-20. Z3.\nG01 Z-6. F300\nG41 G01 X50. D3\nG03 I-10.\n"
        "G40 G01 X40. Y-20.\nG0 Z30.\nM30\n";
    check::CheckOptions run;
    run.tools = table({{3, 10.0, 0}});
    const MoveList moves = recordMoves(check::compileText(program), run);
    SimOptions options;
    // At 0.7 mm a cell is too coarse for the hole's tolerances.
    options.cell = 0.7;
    const SimOutcome coarse = simulate(moves, options);
    ASSERT_EQ(coarse.status, SimStatus::Done);
    FormFeature hole;
    hole.x = 40.0;
    hole.y = -20.0;
    hole.diameter = 20.0;
    hole.depth = 6.0;
    hole.toolDiameter = 10.0;
    // The source lets measureFinely fetch each move again and recut the feature on a fine field of
    // its own.
    const MoveSource source{moves.moves.size(), [&](std::size_t i) { return moves.moves[i]; },
                            moves.tools, std::nullopt};
    const std::vector<Measurement> fine =
        measureFinely(coarse.field, {&hole, 1}, moves.moves, &source);
    ASSERT_FALSE(fine.empty());
    for (const Measurement& m : fine) {
        EXPECT_NE(m.quantity, Quantity::Unmeasured);
        EXPECT_TRUE(m.ok()) << quantityName(m.quantity, Language::English) << " " << m.measured;
        if (m.quantity == Quantity::TopDiameter) {
            // On the fine field the top diameter is within two fine cells of 20.
            EXPECT_NEAR(m.measured, 20.0, 2 * kMeasureCell);
        }
    }
    // Without a source nothing can be recut, so the feature comes back as one Unmeasured entry,
    // which is not ok.
    const std::vector<Measurement> unseen =
        measureFinely(coarse.field, {&hole, 1}, moves.moves, nullptr);
    ASSERT_EQ(unseen.size(), 1u);
    EXPECT_EQ(unseen[0].quantity, Quantity::Unmeasured);
    // The measured value of an unmeasured entry holds the fine cell size.
    EXPECT_DOUBLE_EQ(unseen[0].measured, kMeasureCell);
    EXPECT_FALSE(unseen[0].ok());
    EXPECT_EQ(unmeasuredCount(unseen), 1u);
}

}  // namespace
}  // namespace tesmara::sim
