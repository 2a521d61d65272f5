// Memory running out while a window works: the preview's check tells that
// the program was too large, the application tells the operator and goes on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QThreadPool>
#include <memory>
#include <new>
#include <optional>

#include "ui/background_work.hpp"
#include "ui/check_runner.hpp"
#include "ui/guarded_application.hpp"

namespace tesmara::ui {
namespace {

TEST(OutOfMemory, PreviewCheckThatRunsOutSaysTheProgramIsTooLarge) {
    std::optional<SlotCheck> delivered;
    CheckRunner runner(nullptr, [&](SlotCheck check) { delivered = std::move(check); });
    runner.start([](const std::atomic<bool>&) -> SlotCheck { throw std::bad_alloc(); });
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(10'000));
    for (int i = 0; i < 5 && !delivered; ++i) {
        QApplication::processEvents();
    }
    ASSERT_TRUE(delivered);
    EXPECT_TRUE(delivered->tooLarge);
    EXPECT_FALSE(runner.running());
}

// A drawing or hole check beside the window that runs out delivers
// nothing instead of ending the program on the pool's thread.
TEST(OutOfMemory, WorkBesideTheWindowThatRunsOutDeliversNothing) {
    QObject context;
    bool delivered = false;
    std::shared_ptr<int> result = std::make_shared<int>(1);
    runInBackground<std::shared_ptr<int>>(
        &context, []() -> std::shared_ptr<int> { throw std::bad_alloc(); },
        [&](std::shared_ptr<int> r) {
            delivered = true;
            result = std::move(r);
        });
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(10'000));
    for (int i = 0; i < 5 && !delivered; ++i) {
        QApplication::processEvents();
    }
    EXPECT_TRUE(delivered);
    EXPECT_EQ(result, nullptr);
}

// An event whose handler runs out of memory is told once and the event
// loop goes on with the next.
TEST(OutOfMemory, HandlerThatRunsOutIsToldAndTheRunGoesOn) {
    auto* app = dynamic_cast<GuardedApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    int told = 0;
    app->onOutOfMemory([&told] { ++told; });
    bool after = false;
    QObject target;
    QMetaObject::invokeMethod(
        &target, [] { throw std::bad_alloc(); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        &target, [&after] { after = true; }, Qt::QueuedConnection);
    for (int i = 0; i < 5 && !after; ++i) {
        QApplication::processEvents();
    }
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(after);
    app->onOutOfMemory({});
}

}  // namespace
}  // namespace tesmara::ui
