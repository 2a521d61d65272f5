// The stock simulation: the ten typical programs at the default cell, the
// million-block ring groove, a 200 × 200 mm stock at 0.05 mm, the gouge
// looked for among many holes, and the cells the sweep touches per second
// beside a plain pass over the same field.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/output.hpp"
#include "sim/measure.hpp"
#include "sim/simulation.hpp"

namespace tesmara {
namespace {

const char* const kOperations[] = {
    "angled-hole", "circle-hole",       "face",         "long-face",   "multi-angled",
    "multi-hole",  "multi-ring-groove", "multi-thread", "ring-groove", "thread"};

check::CheckOptions withTools() {
    check::CheckOptions options;
    options.tools.tools = {{2, 50.0, 0}, {3, 10.0, 0}, {5, 6.0, 0}};
    return options;
}

sim::MoveList goldenMoves(const std::string& op) {
    std::ifstream file(std::string(TESMARA_GOLDEN_DIR) + "/" + op + "/typical.nc",
                       std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return sim::recordMoves(check::compileText(text.str()), withTools());
}

void typicalProgram(benchmark::State& state) {
    const std::string op = kOperations[state.range(0)];
    const sim::MoveList moves = goldenMoves(op);
    std::int64_t cells = 0;
    for (auto _ : state) {
        const sim::SimOutcome out = sim::simulate(moves, {});
        cells += out.cellsTouched;
        benchmark::DoNotOptimize(out.field.rowData(0));
    }
    state.SetLabel(op);
    state.counters["cells/s"] =
        benchmark::Counter(static_cast<double>(cells), benchmark::Counter::kIsRate);
}
BENCHMARK(typicalProgram)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

std::string fineRingGroove() {
    FieldValues fields = {
        {"coordX", "100"},
        {"coordY", "-50.5"},
        {"toolNumber", "3"},
        {"spindleSpeed", "1500"},
        {"feedRate", "400"},
        {"startDepth", "0"},
        {"finalDepth", "45"},
        {"depthPerCut", "0.01"},
        {"toolDiameter", "10"},
        {"grooveInnerDiameter", "40"},
        {"grooveOuterDiameter", "120"},
        {"radialStep", "1"},
    };
    return generateOperation(*findOperation("ring-groove"), fields, GlobalSettings{}, true, true,
                             {});
}

void millionBlockRingGroove(benchmark::State& state) {
    const sim::MoveList moves = sim::recordMoves(check::compileText(fineRingGroove()), withTools());
    std::int64_t cells = 0;
    for (auto _ : state) {
        const sim::SimOutcome out = sim::simulate(moves, {});
        cells += out.cellsTouched;
        benchmark::DoNotOptimize(out.field.rowData(0));
    }
    state.counters["blocks"] = static_cast<double>(moves.blocksExecuted);
    state.counters["moves"] = static_cast<double>(moves.moves.size());
    state.counters["cells/s"] =
        benchmark::Counter(static_cast<double>(cells), benchmark::Counter::kIsRate);
}
BENCHMARK(millionBlockRingGroove)->Unit(benchmark::kMillisecond);

// A 200 × 200 mm stock at 0.05 mm faced in 12 mm steps: 16 M cells.
sim::MoveList largeFace() {
    std::string program = "T3 M6\nG0 X-100. Y-100. Z3.\nG01 Z-1. F800\n";
    for (int i = 0; i <= 16; ++i) {
        const int y = -100 + 12 * i;
        program += "G01 Y" + std::to_string(y) + ".\nX" + (i % 2 ? "-100." : "100.") + "\n";
    }
    program += "G0 Z30.\nM30\n";
    return sim::recordMoves(check::compileText(program), withTools());
}

sim::SimOptions largeStock() {
    sim::SimOptions options;
    options.stock = sim::StockBox{-100, -100, 100, 100, 0, -10};
    options.cell = 0.05;
    return options;
}

void largeStockField(benchmark::State& state) {
    const sim::MoveList moves = largeFace();
    std::int64_t cells = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const sim::SimOutcome out = sim::simulate(moves, largeStock());
        cells += out.cellsTouched;
        bytes = static_cast<std::size_t>(out.field.columns() * out.field.rows()) * sizeof(float);
        benchmark::DoNotOptimize(out.field.rowData(0));
    }
    state.counters["field MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["cells/s"] =
        benchmark::Counter(static_cast<double>(cells), benchmark::Counter::kIsRate);
}
BENCHMARK(largeStockField)->Unit(benchmark::kMillisecond);

// The gouge looked for about state.range(0) holes of Ø6 on a 2 mm pitch,
// every one cut, over a field of a million cells: bucketed as the preview
// does, and (1,000 holes) every hole tried at every cut cell.
void gougeAmongHoles(benchmark::State& state) {
    const auto holes = state.range(0);
    const auto side = static_cast<std::int64_t>(std::ceil(std::sqrt(static_cast<double>(holes))));
    sim::HeightField field(0.0, 0.0, 8.0 * static_cast<double>(side) / 1000.0, 1000, 1000, 0.0F,
                           -10.0F);
    std::vector<sim::FormFeature> features;
    for (std::int64_t i = 0; i < holes; ++i) {
        sim::FormFeature f;
        f.x = 4.0 + 8.0 * static_cast<double>(i % side);
        f.y = 4.0 + 8.0 * static_cast<double>(i / side);
        f.diameter = 6.0;
        f.depth = 2.0;
        features.push_back(f);
    }
    for (std::int64_t r = 0; r < field.rows(); ++r) {
        for (std::int64_t c = 0; c < field.columns(); ++c) {
            if (std::hypot(std::fmod(field.xOf(c), 8.0) - 4.0,
                           std::fmod(field.yOf(r), 8.0) - 4.0) <= 3.0) {
                field.rowData(r)[c] = -2.0F;
            }
        }
    }
    const std::int64_t bucket =
        state.range(1) != 0 ? sim::kGougeBucketCells : std::int64_t{1} << 40;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sim::findGouge(field, features, 6.0, bucket));
    }
    state.SetItemsProcessed(state.iterations() * holes);
}
BENCHMARK(gougeAmongHoles)
    ->ArgsProduct({{1'000, 10'000, 100'000}, {1}})
    ->Args({1'000, 0})
    ->Unit(benchmark::kMillisecond);

// What memory allows: one std::min pass over a field of the same 16 M cells.
void plainMinPass(benchmark::State& state) {
    std::vector<float> field(16'000'000, 0.0F);
    float z = -1.0F;
    for (auto _ : state) {
        for (float& h : field) {
            h = std::min(h, z);
        }
        z -= 0.001F;
        benchmark::DoNotOptimize(field.data());
    }
    state.counters["cells/s"] = benchmark::Counter(
        static_cast<double>(field.size()) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}
BENCHMARK(plainMinPass)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tesmara
