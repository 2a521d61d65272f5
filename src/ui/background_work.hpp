#pragma once

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QThread>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <new>
#ifdef __GLIBC__
#include <malloc.h>
#endif

// Work done off the window's thread: the shared pool and a thread of one's
// own, the results handed back to the window, and the memory the pool's
// threads free given back to the system.
namespace tesmara::ui {

// What a pool thread frees stays with that thread's allocator, where the
// window's thread and the other pool threads cannot use it: after the
// check of a 100,000-hole program that is well over 100 MB. It goes back
// to the system instead.
inline void returnFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// Blocks of 4 MB and more (a long program's text and compiled lines, a
// drawing's points) are mapped from the system and go back to it when
// freed. By itself the allocator raises that bound to the largest block
// freed so far, and a run of a long program then leaves its large blocks in
// the heap, where they stay resident: 50 to 70 MB more at the peak of 100,000
// holes. A lower bound makes "生成程序" slower, each new block of a
// megabyte being mapped and touched afresh. Called once, before the
// application starts.
inline void returnLargeBlocksAtOnce() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
#endif
}

// A thread of its own, for work that keeps its order and must not wait
// behind the shared pool's checks and drawings: made on first use, ended
// with the application.
class OwnThread {
public:
    explicit OwnThread(QThread::Priority priority = QThread::InheritPriority)
        : m_priority(priority) {}

    QThreadPool* pool() {
        if (m_pool.isNull()) {
            m_pool = new QThreadPool(QCoreApplication::instance());
            m_pool->setMaxThreadCount(1);
            m_pool->setThreadPriority(m_priority);
        }
        return m_pool;
    }

private:
    QThread::Priority m_priority;
    QPointer<QThreadPool> m_pool;
};

// Runs `work` on the shared pool, whose threads (and their memory) serve
// every window, and hands the result to `deliver` on the thread of
// `context`; nothing is delivered once `context` is gone. The work must
// hold what it reads. Work that runs out of memory delivers an empty `T`
// (a null pointer, an empty optional), since an exception would end the
// program on the pool. Work that must keep its order goes to a pool of one
// thread of its own instead.
template <typename T>
void runInBackground(QObject* context, std::function<T()> work, std::function<void(T)> deliver,
                     QThreadPool* pool = QThreadPool::globalInstance()) {
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                     [watcher, deliver = std::move(deliver)] {
                         watcher->deleteLater();
                         deliver(watcher->future().takeResult());
                     });
    // The pool takes only copyable tasks, so the promise is shared with it.
    auto promise = std::make_shared<QPromise<T>>();
    watcher->setFuture(promise->future());
    pool->start([promise, work = std::move(work)] {
        promise->start();
        try {
            promise->addResult(work());
        } catch (const std::bad_alloc&) {
            promise->addResult(T{});
        }
        promise->finish();
        returnFreedMemory();
    });
}

}  // namespace tesmara::ui
