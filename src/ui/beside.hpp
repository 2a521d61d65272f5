#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <new>

namespace tesmara::ui {

// Runs `work` on the shared pool, whose threads (and their memory) serve
// every window, and hands the result to `deliver` on the thread of
// `context`; nothing is delivered once `context` is gone. The work must
// hold what it reads. Work that runs out of memory delivers an empty `T`
// (a null pointer, an empty optional), since an exception would end the
// program on the pool.
template <typename T>
void runBeside(QObject* context, std::function<T()> work, std::function<void(T)> deliver) {
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                     [watcher, deliver = std::move(deliver)] {
                         watcher->deleteLater();
                         deliver(watcher->future().takeResult());
                     });
    // The pool takes only copyable tasks, so the promise is shared with it.
    auto promise = std::make_shared<QPromise<T>>();
    watcher->setFuture(promise->future());
    QThreadPool::globalInstance()->start([promise, work = std::move(work)] {
        promise->start();
        try {
            promise->addResult(work());
        } catch (const std::bad_alloc&) {
            promise->addResult(T{});
        }
        promise->finish();
    });
}

}  // namespace tesmara::ui
