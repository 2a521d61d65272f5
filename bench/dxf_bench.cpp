// Reading a 100 MB drawing: every circle, and the same bytes as entities we
// pass over (the hostile case of one huge polyline), one line without end,
// blocks placed a billion times, and the whole import from a file as the
// windows do it. Goal: within 10 s and 500 MB, the file's bytes included;
// run each alone (--benchmark_filter) for its own peak.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "holes/dxf_circles.hpp"
#include "holes/hole_files.hpp"

namespace {

constexpr std::size_t kDrawingBytes = 100u << 20;

std::string drawingOf(const std::string& head, const std::string& entity) {
    std::string text = "0\nSECTION\n2\nENTITIES\n" + head;
    text.reserve(kDrawingBytes + 64);
    while (text.size() < kDrawingBytes) {
        text += entity;
    }
    text += "0\nENDSEC\n0\nEOF\n";  // in place: a copy would double the peak
    return text;
}

void reportPeak(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_HundredMegabytesOfCircles(benchmark::State& state) {
    const std::string text = drawingOf("", "0\nCIRCLE\n8\n0\n10\n123.456\n20\n-78.9\n40\n2.5\n");
    std::size_t circles = 0;
    for (auto _ : state) {
        circles = tesmara::readDxfCircles(text).circles.size();
    }
    state.counters["circles"] = static_cast<double>(circles);
    reportPeak(state);
}
BENCHMARK(BM_HundredMegabytesOfCircles)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_HundredMegabytesOfPolylineVertices(benchmark::State& state) {
    const std::string text =
        drawingOf("0\nLWPOLYLINE\n90\n999999999\n", "10\n123.456\n20\n-78.9\n");
    for (auto _ : state) {
        benchmark::DoNotOptimize(tesmara::readDxfCircles(text));
    }
    reportPeak(state);
}
BENCHMARK(BM_HundredMegabytesOfPolylineVertices)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_HundredMegabyteLine(benchmark::State& state) {
    std::string text = "0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n8\n";
    text.append(kDrawingBytes, '7');
    for (auto _ : state) {
        benchmark::DoNotOptimize(tesmara::readDxfCircles(text));
    }
    reportPeak(state);
}
BENCHMARK(BM_HundredMegabyteLine)->Unit(benchmark::kMillisecond)->Iterations(1);

// One circle in a block placed in 32767 rows and columns, within blocks.
void BM_BlockPlacedABillionTimes(benchmark::State& state) {
    std::string text =
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nHOLE\n10\n0\n20\n0\n"
        "0\nCIRCLE\n10\n0\n20\n0\n40\n1\n0\nENDBLK\n";
    text +=
        "0\nBLOCK\n2\nSHEET\n10\n0\n20\n0\n0\nINSERT\n2\nHOLE\n70\n32767\n71\n32767\n"
        "44\n1\n45\n1\n0\nENDBLK\n0\nENDSEC\n";
    text +=
        "0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nSHEET\n70\n32767\n71\n32767\n"
        "44\n100000\n45\n100000\n0\nENDSEC\n0\nEOF\n";
    std::size_t circles = 0;
    for (auto _ : state) {
        circles = tesmara::readDxfCircles(text).circles.size();
    }
    state.counters["circles"] = static_cast<double>(circles);
    reportPeak(state);
}
BENCHMARK(BM_BlockPlacedABillionTimes)->Unit(benchmark::kMillisecond)->Iterations(1);

// From the file on disk to the hole list, as "导入 DXF" does it.
void BM_HundredMegabyteFileImported(benchmark::State& state) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "tesmara-bench-drawing.dxf";
    {
        // Written a piece at a time: the peak is the import's own.
        std::ofstream out(file, std::ios::binary);
        const std::string circle = "0\nCIRCLE\n8\n0\n10\n123.456\n20\n-78.9\n40\n2.5\n";
        out << "0\nSECTION\n2\nENTITIES\n";
        for (std::size_t written = 0; written < kDrawingBytes; written += circle.size()) {
            out << circle;
        }
        out << "0\nENDSEC\n0\nEOF\n";
    }
    std::size_t holes = 0;
    for (auto _ : state) {
        holes = tesmara::readDxfHoles(file, std::nullopt).points.size();
    }
    std::filesystem::remove(file);
    state.counters["holes"] = static_cast<double>(holes);
    reportPeak(state);
}
BENCHMARK(BM_HundredMegabyteFileImported)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
