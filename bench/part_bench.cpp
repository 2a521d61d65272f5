// The preview's part and timeline: one frame of the part turned at the
// pane's size, and a move of the timeline to a block of a run of a million
// blocks, with the memory that run's record takes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "playback/move_tape.hpp"
#include "playback/timeline.hpp"
#include "render/part_render.hpp"

namespace tesmara {
namespace {

// 100 × 80 mm at 0.2 mm cells with a grid of 5 × 4 stepped holes.
struct Plate {
    std::vector<float> heights;
    render::HeightField shape;

    Plate() {
        shape.columns = 500;
        shape.rows = 400;
        shape.cell = 0.2;
        shape.top = 0.0;
        shape.bottom = -30.0;
        heights.assign(static_cast<std::size_t>(shape.columns * shape.rows), 0.0F);
        for (int r = 0; r < shape.rows; ++r) {
            for (int c = 0; c < shape.columns; ++c) {
                const double x = std::fmod(c * shape.cell, 20.0) - 10.0;
                const double y = std::fmod(r * shape.cell, 20.0) - 10.0;
                const double d = std::hypot(x, y);
                if (d < 7.0) {
                    heights[static_cast<std::size_t>(r * shape.columns + c)] =
                        static_cast<float>(-20.0 + 2.0 * std::floor(d));
                }
            }
        }
        shape.heights = heights;
    }
};

void renderPartFrame(benchmark::State& state) {
    const Plate plate;
    render::PartRenderer renderer;
    renderer.setField(plate.shape);
    render::Picture picture;
    render::Camera camera;
    for (auto _ : state) {
        camera.yaw += 3.0;
        renderer.render(camera, 428, 330, picture);
        benchmark::DoNotOptimize(picture.pixels.data());
    }
}
BENCHMARK(renderPartFrame)->Unit(benchmark::kMillisecond);

// A new field, as after Generate or a move of the timeline.
void takeNewField(benchmark::State& state) {
    const Plate plate;
    for (auto _ : state) {
        render::PartRenderer renderer;
        renderer.setField(plate.shape);
        benchmark::DoNotOptimize(renderer.lowest());
    }
}
BENCHMARK(takeNewField)->Unit(benchmark::kMillisecond);

// A depth loop over and over: each block a move, every other one a write
// of #1 and a change of the motion.
struct Run {
    Timeline timeline;
    MoveTape moves;
};

std::unique_ptr<Run> millionBlocks() {
    auto run = std::make_unique<Run>();
    check::Modes modes;
    check::Segment move;
    for (std::int64_t k = 0; k < 1'000'000; ++k) {
        const check::Place place{0, static_cast<std::int32_t>(k % 40) + 1, k};
        run->timeline.block(place);
        if (k % 2 == 0) {
            run->timeline.variable(1, static_cast<double>(k % 97), place);
            modes.motion = modes.motion == check::Motion::Linear ? check::Motion::ArcCcw
                                                                 : check::Motion::Linear;
            run->timeline.modes(modes, place);
        }
        move.end = {static_cast<double>(k % 100), 0.0, -1.0};
        run->moves.programmed().move(move, place);
        run->moves.centre().move(move, place);
    }
    run->timeline.end(check::EndReason::Ended, 1'000'000);
    return run;
}

void scrubMillionBlocks(benchmark::State& state) {
    const std::unique_ptr<const Run> run = millionBlocks();
    const Timeline& t = run->timeline;
    std::mt19937 random(3);
    for (auto _ : state) {
        const std::int64_t k = random() % t.blocks();
        benchmark::DoNotOptimize(t.variablesAt(k));
        benchmark::DoNotOptimize(t.modesAt(k));
        benchmark::DoNotOptimize(run->moves.toolAt(k));
        benchmark::DoNotOptimize(run->moves.movesUpTo(k));
    }
    state.counters["recordMB"] =
        static_cast<double>(t.memoryBytes() + run->moves.memoryBytes()) / 1e6;
}
BENCHMARK(scrubMillionBlocks)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tesmara
