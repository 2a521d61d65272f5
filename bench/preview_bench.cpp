// The preview pane after a Generate of a hundred thread holes: the scene
// built and drawn once, then a repaint as when the window is uncovered. And
// a program that never ends, from Generate until it is drawn: the time the
// window's own thread spends on it, and what the process holds afterwards.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

#include "app/session.hpp"
#include "hundred_holes.hpp"
#include "ui/background_work.hpp"
#include "ui/form.hpp"
#include "ui/hole_list_panel.hpp"
#include "ui/operation_window.hpp"
#include "ui/path_view.hpp"
#include "ui/preview_pane.hpp"
#include "ui/prompts.hpp"
#include "ui/run_panel.hpp"

namespace tesmara::ui {
namespace {

std::optional<SlotCheck> hundredHoleCheck() {
    const Operation& op = *findOperation("multi-thread");
    AppState state;
    WindowState& window = state.window(op);
    window.holes = hundredThreadHoles();
    FieldValues fields = hundredThreadHoleFields();
    generate(state, op, fields, true, true);
    return checkProgramSlot(state, op);
}

void showHundredHoles(benchmark::State& state) {
    const std::optional<SlotCheck> check = hundredHoleCheck();
    PreviewPane pane(nullptr);
    pane.resize(440, 600);
    pane.show();
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<SlotCheck> arrived = check;  // the window moves the result in
        state.ResumeTiming();
        pane.showCheck(std::move(arrived));
        pane.repaint();  // the drawing is made at the first paint
    }
    state.counters["segments"] = static_cast<double>(check->result.segments.size());
}
BENCHMARK(showHundredHoles)->Unit(benchmark::kMillisecond);

void repaintHundredHoles(benchmark::State& state) {
    PreviewPane pane(nullptr);
    pane.resize(440, 600);
    pane.show();
    pane.showCheck(hundredHoleCheck());
    QApplication::processEvents();
    for (auto _ : state) {
        pane.repaint();
    }
}
BENCHMARK(repaintHundredHoles)->Unit(benchmark::kMillisecond);

// A figure of /proc/self/status in MB ("VmRSS:" resident now, "VmHWM:" the
// most resident since the last resetPeak()), or 0 where /proc is not there.
double statusMb(const QByteArray& key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key)) {
            return line.mid(key.size()).trimmed().split(' ').front().toDouble() / 1024.0;
        }
    }
    return 0;
}

double residentMb() {
    return statusMb("VmRSS:");
}

// The peak is the kernel's: no moment between two looks is missed.
double peakMb() {
    return statusMb("VmHWM:");
}

void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) {
        clear.write("5");
    }
}

// The check's result has arrived, its drawing and the form's problems are shown.
bool drawn(const PreviewPane& pane) {
    return pane.shownCheck() != nullptr && pane.pathView().isDrawn() &&
           pane.fieldProblemsComplete();
}

class NoPrompts final : public Prompts {
public:
    std::optional<QString> askSaveName(QWidget*, const QString&) override { return {}; }
    bool confirmOverwrite(QWidget*, const QString&) override { return false; }
    bool askYesNo(QWidget*, const QString&, const QString&) override { return true; }
    void tell(QWidget*, const QString&, const QString&) override {}
};

// "单圆铣孔" with a depth per cut of 0 loops until the block limit. The
// longest the window's thread was busy at a time from the click until the
// drawing shows and the part is cut, the memory held then and the peak.
void endlessProgram(benchmark::State& state) {
    const Operation& op = *findOperation("circle-hole");
    AppState app;
    NoPrompts prompts;
    const std::pair<const char*, const char*> typed[] = {
        {"坐标X", "0"},    {"坐标Y", "0"},   {"刀具号", "1"},  {"第一刀", "1"}, {"最终深度", "10"},
        {"每刀切深", "0"}, {"圆直径", "20"}, {"转速", "1000"}, {"进给", "200"},
    };
    double longest = 0;
    double total = 0;
    double peak = 0;
    for (auto _ : state) {
        OperationWindow window(app, op, prompts, nullptr);
        window.show();
        for (const auto& [name, text] : typed) {
            window.findChild<QLineEdit*>(QString::fromUtf8(name))->setText(QString::fromUtf8(text));
        }
        QApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        double busy = 0;
        const auto timed = [&](auto&& step) {
            QElapsedTimer stepClock;
            stepClock.start();
            step();
            const double ms = static_cast<double>(stepClock.nsecsElapsed()) / 1e6;
            busy += ms;
            longest = std::max(longest, ms);
        };
        resetPeak();
        timed([&] { window.findChild<QPushButton*>(QStringLiteral("按钮_生出程序"))->click(); });
        while (!drawn(*window.preview())) {
            timed([] { QApplication::processEvents(QEventLoop::AllEvents, 5); });
        }
        timed([] { QApplication::processEvents(); });
        total += busy;
        while (window.preview()->runPanel()->partPending()) {
            timed([] { QApplication::processEvents(QEventLoop::AllEvents, 5); });
        }
        peak = std::max(peak, peakMb());
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    }
    state.counters["longest_busy_ms"] = longest;
    state.counters["busy_ms"] = total / static_cast<double>(state.iterations());
    state.counters["peak_MB"] = peak;
    state.counters["after_MB"] = residentMb();
}
BENCHMARK(endlessProgram)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// "下一孔" pressed state.range(0) times in a "多孔螺纹铣" window, the list drawn
// after each; the time per hole must not grow with the list.
void nextHoleInWindow(benchmark::State& state) {
    const Operation& op = *findOperation("multi-thread");
    NoPrompts prompts;
    for (auto _ : state) {
        state.PauseTiming();
        AppState app;
        auto window = std::make_unique<OperationWindow>(app, op, prompts, nullptr);
        window->show();
        const FieldValues typed = hundredThreadHoleFields();
        for (const Field& f : op.fields) {
            const auto text = fieldText(typed, f.name);
            window->findChild<QLineEdit*>(qtText(f.control))->setText(qtText(text));
        }
        auto* next = window->findChild<QPushButton*>(qtText(kNextHoleButton));
        QApplication::processEvents();
        state.ResumeTiming();
        for (std::int64_t i = 0; i < state.range(0); ++i) {
            next->click();
            if (i % 100 == 0) {
                QApplication::processEvents();
            }
        }
        QApplication::processEvents();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(nextHoleInWindow)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMillisecond);

// A hundred thousand holes offered by an import into a "多孔铣" window, as
// "添加" takes them: the list shown, the window drawn, then "生成程序" and
// the output box filled, the longest click kept. The preview's check, beside
// the window, counts apart, with the longest the window's thread was busy
// meanwhile and while it shows the result and the part; memory is the
// process's peak.
void importHolesAndGenerate(benchmark::State& state) {
    const Operation& op = *findOperation("multi-hole");
    NoPrompts prompts;
    std::vector<HolePoint> points;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        points.push_back({std::to_string(i % 1000) + ".5", std::to_string(i / 1000) + ".", {}});
    }
    const std::pair<const char*, const char*> typed[] = {
        {"刀具号", "1"}, {"转速", "1000"},  {"进给", "200"},   {"子程序号", "8000"},
        {"第一刀", "1"}, {"最终深度", "6"}, {"每刀深度", "2"}, {"孔直径", "20"},
    };
    double checked = 0;
    double peak = 0;
    double longest = 0;  // the window's thread busy at a time, once the check is beside it
    double click = 0;    // and in "生成程序" itself
    for (auto _ : state) {
        state.PauseTiming();
        AppState app;
        auto window = std::make_unique<OperationWindow>(app, op, prompts, nullptr);
        window->show();
        for (const auto& [name, text] : typed) {
            if (auto* edit = window->findChild<QLineEdit*>(QString::fromUtf8(name))) {
                edit->setText(QString::fromUtf8(text));
            }
        }
        FieldValues fields;  // the form's texts, as the import reads them
        for (const Field& f : op.fields) {
            fields[std::string(f.name)] =
                window->findChild<QLineEdit*>(qtText(f.control))->text().toStdString();
        }
        QApplication::processEvents();
        state.ResumeTiming();
        resetPeak();
        QElapsedTimer clock;
        clock.start();
        addHoles(app.window(op).holes, *op.multiHole, fields, points);
        window->holeList()->refresh(static_cast<int>(points.size()) - 1);
        window->repaint();
        QElapsedTimer clickClock;
        clickClock.start();
        window->findChild<QPushButton*>(qtText(op.generateButton))->click();
        click = std::max(click, static_cast<double>(clickClock.nsecsElapsed()) / 1e6);
        window->repaint();
        state.PauseTiming();
        const auto timed = [&longest](QEventLoop::ProcessEventsFlags flags, int ms) {
            QElapsedTimer stepClock;
            stepClock.start();
            QApplication::processEvents(flags, ms);
            longest = std::max(longest, static_cast<double>(stepClock.nsecsElapsed()) / 1e6);
        };
        while (!drawn(*window->preview())) {
            timed(QEventLoop::AllEvents, 5);
        }
        timed(QEventLoop::AllEvents, 0);  // the preview drawn
        checked += static_cast<double>(clock.nsecsElapsed()) / 1e6;
        while (window->preview()->runPanel()->partPending()) {
            timed(QEventLoop::AllEvents, 5);
        }
        peak = std::max(peak, peakMb());
        window.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["until_checked_ms"] = checked / static_cast<double>(state.iterations());
    state.counters["peak_MB"] = peak;
    state.counters["longest_busy_ms"] = longest;
    state.counters["click_ms"] = click;
}
BENCHMARK(importHolesAndGenerate)
    ->RangeMultiplier(10)
    ->Range(100, 100000)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tesmara::ui

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    tesmara::ui::returnLargeBlocksAtOnce();  // as the program does
    QApplication app(argc, argv);
    // Remembered values and kept hole lists go to a folder of this run, never
    // the user's own.
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
