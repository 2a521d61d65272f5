#include "ui/import_reading.hpp"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <new>
#include <thread>

#include "holes/hole_files.hpp"

namespace tesmara::ui {

namespace {

constexpr int kLookEveryMs = 30;

// What the reading thread and the window share; the thread fills `result`
// before it sets `done`.
template <typename T>
struct Reading {
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    T result;
};

// The file as one problem at line 0: the system had no memory for it.
ImportProblem outOfMemory() {
    return {0, ImportError::FileUnreadable, {}, std::make_error_code(std::errc::not_enough_memory)};
}

// Runs `read` on a thread of its own while a dialog showing `what` keeps
// the window's events going; nothing when the operator pressed "取消".
template <typename T>
std::optional<T> readBeside(const char* what, std::function<T(const std::atomic<bool>*)> read,
                            T unread, QWidget* parent) {
    auto reading = std::make_shared<Reading<T>>();
    std::thread worker([read = std::move(read), unread = std::move(unread), reading] {
        try {
            reading->result = read(&reading->cancel);
        } catch (const std::bad_alloc&) {
            reading->result = unread;
        }
        reading->done = true;
    });
    QProgressDialog dialog(QCoreApplication::translate("tesmara::ui::DrawingReading", what),
                           QCoreApplication::translate("tesmara::ui::DrawingReading", "取消"), 0, 0,
                           parent);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(300);
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &dialog, [&] {
        if (reading->done) {
            dialog.accept();
        }
    });
    look.start(kLookEveryMs);
    const bool cancelled = dialog.exec() != QDialog::Accepted && !reading->done;
    reading->cancel = cancelled;
    worker.join();
    if (cancelled) {
        return std::nullopt;
    }
    return std::move(reading->result);
}

}  // namespace

std::optional<DxfCircles> readDrawingBeside(const std::filesystem::path& file, QWidget* parent) {
    return readBeside<DxfCircles>(
        QT_TRANSLATE_NOOP("tesmara::ui::DrawingReading", "正在读取 DXF 图……"),
        [file](const std::atomic<bool>* cancel) { return readDxfFile(file, cancel); },
        DxfCircles{{}, {outOfMemory()}, {}}, parent);
}

std::optional<HoleImport> readHoleListBeside(const std::filesystem::path& file, const Operation& op,
                                             QWidget* parent) {
    return readBeside<HoleImport>(
        QT_TRANSLATE_NOOP("tesmara::ui::DrawingReading", "正在读取孔表……"),
        [file, &op](const std::atomic<bool>* cancel) { return readHoleCsvFile(file, op, cancel); },
        HoleImport{{}, {outOfMemory()}, {}}, parent);
}

}  // namespace tesmara::ui
