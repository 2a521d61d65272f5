// "生成程序" in a window showing the part: from the click until the part view
// has its picture, for each typical program of the golden tests, with the
// longest stretch the window's own thread was busy meanwhile; and the
// stages that time is made of, one after the other.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <memory>

#include "app/session.hpp"
#include "playback/run_recording.hpp"
#include "render/part_render.hpp"
#include "ui/background_work.hpp"
#include "ui/form.hpp"
#include "ui/operation_window.hpp"
#include "ui/part_view.hpp"
#include "ui/preview_pane.hpp"
#include "ui/prompts.hpp"
#include "ui/run_panel.hpp"

namespace tesmara::ui {
namespace {

constexpr int kPaneWidth = 428;  // the part view's size in a window of the typical height
constexpr int kPaneHeight = 330;

class NoPrompts final : public Prompts {
public:
    std::optional<QString> askSaveName(QWidget*, const QString&) override { return {}; }
    bool confirmOverwrite(QWidget*, const QString&) override { return false; }
    bool askYesNo(QWidget*, const QString&, const QString&) override { return true; }
    void tell(QWidget*, const QString&, const QString&) override {}
};

// The golden test's arguments: NAME=VALUE for a field, next-hole for the
// button; the options and the operation's name are left out.
std::vector<std::pair<std::string, std::string>> typicalArguments(const char* id) {
    QFile in(QStringLiteral(TESMARA_GOLDEN_DIR "/%1/typical.args").arg(QString::fromUtf8(id)));
    std::vector<std::pair<std::string, std::string>> args;
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return args;
    }
    for (const QString& arg : QString::fromUtf8(in.readAll()).split('\n', Qt::SkipEmptyParts)) {
        const qsizetype equals = arg.indexOf('=');
        if (arg == QStringLiteral("next-hole") || equals > 0) {
            args.emplace_back(arg.left(equals).toStdString(),
                              equals > 0 ? arg.mid(equals + 1).toStdString() : "");
        }
    }
    return args;
}

constexpr std::string_view kNextHole = "next-hole";

void typeArguments(OperationWindow& window, const Operation& op, const char* id) {
    for (const auto& [name, value] : typicalArguments(id)) {
        if (name == kNextHole) {
            window.findChild<QPushButton*>(qtText(kNextHoleButton))->click();
        }
        for (const Field& f : op.fields) {
            if (f.name == name) {
                window.findChild<QLineEdit*>(qtText(f.control))->setText(qtText(value));
            }
        }
    }
}

// The stages beside the window one after the other, on this thread: the
// check with the timeline, the first coarse look at the part, the part cut
// and measured, the first frame drawn.
void partStages(benchmark::State& state, const char* id) {
    const Operation& op = *findOperation(id);
    AppState app;
    FieldValues fields;
    for (const auto& [name, value] : typicalArguments(id)) {
        if (name == kNextHole) {
            nextHole(app, op, fields);
        } else {
            fields[name] = value;
        }
    }
    generate(app, op, fields, true, true);
    const SlotText slot = *slotText(app, op);
    const std::atomic<bool> cancel{false};
    double checkMs = 0;
    double sketchMs = 0;
    double cutMs = 0;
    double frameMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const SlotCheck check = playSlotText(slot, previewOptions(app));
        checkMs += static_cast<double>(clock.nsecsElapsed()) / 1e6;
        clock.restart();
        benchmark::DoNotOptimize(sketchSlotPart(*check.run, cancel));
        sketchMs += static_cast<double>(clock.nsecsElapsed()) / 1e6;
        clock.restart();
        const SlotPart part = cutSlotPart(*check.run, cancel);
        cutMs += static_cast<double>(clock.nsecsElapsed()) / 1e6;
        clock.restart();
        if (part.history) {
            render::PartRenderer renderer;
            renderer.setField(part.history->finished().shape);
            render::Picture picture;
            renderer.render({}, kPaneWidth, kPaneHeight, picture);
        }
        frameMs += static_cast<double>(clock.nsecsElapsed()) / 1e6;
    }
    const auto each = static_cast<double>(state.iterations());
    state.counters["check_ms"] = checkMs / each;
    state.counters["sketch_ms"] = sketchMs / each;
    state.counters["cut_ms"] = cutMs / each;
    state.counters["frame_ms"] = frameMs / each;
}

void partAfterGenerate(benchmark::State& state, const char* id) {
    const Operation& op = *findOperation(id);
    NoPrompts prompts;
    double longest = 0;
    for (auto _ : state) {
        AppState app;
        OperationWindow window(app, op, prompts, nullptr);
        window.show();
        RunPanel* run = window.preview()->runPanel();
        window.preview()->views()->setCurrentWidget(run->partPage());
        typeArguments(window, op, id);
        QApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        const auto timed = [&](auto&& step) {
            QElapsedTimer stepClock;
            stepClock.start();
            step();
            longest = std::max(longest, static_cast<double>(stepClock.nsecsElapsed()) / 1e6);
        };
        timed([&] { window.findChild<QPushButton*>(qtText(op.generateButton))->click(); });
        while (!run->partView()->hasPicture() && clock.elapsed() < 10'000) {
            timed([] { QApplication::processEvents(QEventLoop::AllEvents, 2); });
        }
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        run->waitForPart();
    }
    state.counters["longest_busy_ms"] = longest;
}

void registerAll() {
    for (const char* id :
         {"circle-hole", "ring-groove", "thread", "angled-hole", "face", "long-face", "multi-hole",
          "multi-ring-groove", "multi-thread", "multi-angled"}) {
        benchmark::RegisterBenchmark((std::string("partAfterGenerate/") + id).c_str(),
                                     partAfterGenerate, id)
            ->UseManualTime()
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("partStages/") + id).c_str(), partStages, id)
            ->Unit(benchmark::kMillisecond);
    }
}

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
    tesmara::ui::registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
