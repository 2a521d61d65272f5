// The part of a run of a million blocks: cut once with its copies, then the
// part at any block as the timeline asks for it, and the memory it all takes.
#include <benchmark/benchmark.h>

#include <random>

#include "playback/part_history.hpp"
#include "playback/run_recording.hpp"

namespace tesmara {
namespace {

// A Ø2 tool engraves a 100 × 100 mm plate in short strokes, a layer of
// 0.01 mm deeper every 10 000 strokes: a million blocks of one move each.
std::shared_ptr<const MoveTape> engraving() {
    auto tape = std::make_shared<MoveTape>();
    check::Segment s;
    s.kind = check::MoveKind::Feed;
    s.tool = 1;
    for (std::int64_t k = 0; k < 1'000'000; ++k) {
        const double z = -0.01 * static_cast<double>(k / 10'000 + 1);
        const double x = static_cast<double>(k % 100);
        const double y = static_cast<double>((k / 100) % 100);
        s.start = {x, y, z};
        s.end = {x + 1.0, y, z};
        tape->add(s, {0, 1, k, 0});
    }
    return tape;
}

sim::SimOptions window() {
    sim::SimOptions options;
    options.maxCells = RunRecording::kPartCells;
    return options;
}

check::ToolTable twoMm() {
    check::ToolTable tools;
    tools.tools.push_back({1, 2.0, 0});
    return tools;
}

const std::shared_ptr<const PartHistory>& history() {
    static const std::shared_ptr<const PartHistory> built =
        PartHistory::build(engraving(), twoMm(), window(), {}, nullptr);
    return built;
}

void cutMillionBlocks(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(PartHistory::build(engraving(), twoMm(), window(), {}, nullptr));
    }
}
BENCHMARK(cutMillionBlocks)->Unit(benchmark::kMillisecond)->Iterations(1);

void partAtAnyBlock(benchmark::State& state) {
    const PartHistory& h = *history();
    std::mt19937 random(5);
    const std::atomic<bool> go{false};
    for (auto _ : state) {
        benchmark::DoNotOptimize(h.fieldAt(random() % 1'000'000, go));
    }
    state.counters["copies"] = static_cast<double>(h.copies());
    state.counters["historyMB"] = static_cast<double>(h.memoryBytes()) / 1e6;
}
BENCHMARK(partAtAnyBlock)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tesmara
