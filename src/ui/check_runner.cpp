#include "ui/check_runner.hpp"

#include <optional>

#include "ui/background_work.hpp"

namespace tesmara::ui {

CheckRunner::CheckRunner(QObject* parent, Deliver deliver)
    : QObject(parent), m_deliver(std::move(deliver)) {}

// The pool thread keeps its job alive and finishes on its own; its watcher,
// a child of this runner, goes with it, so nothing is delivered any more.
CheckRunner::~CheckRunner() {
    cancel();
}

void CheckRunner::cancel() {
    if (m_current != nullptr) {
        m_current->cancel.store(true, std::memory_order_relaxed);
        m_current.reset();
    }
}

void CheckRunner::start(Work work) {
    cancel();
    auto job = std::make_shared<Job>();
    job->generation = ++m_generation;
    m_current = job;
    // A check that runs out of memory comes back empty: the program was too
    // large to check.
    runInBackground<std::optional<SlotCheck>>(
        this, [job, work = std::move(work)] { return std::optional(work(job->cancel)); },
        [this, job](std::optional<SlotCheck> check) {
            if (m_current == nullptr || job->generation != m_current->generation) {
                return;
            }
            m_current.reset();
            if (!check) {
                check.emplace();
                check->tooLarge = true;
            }
            m_deliver(std::move(*check));
        });
}

}  // namespace tesmara::ui
