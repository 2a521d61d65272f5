#include "ui/workspace_lock.hpp"

#include <QCoreApplication>

#include "files/system_text.hpp"
#include "ui/prompts.hpp"

namespace tesmara::ui {

WorkspaceLock::WorkspaceLock(const std::filesystem::path& folder)
    : m_folder(folder), m_lock(folder / "tesmara.lock") {}

bool WorkspaceLock::acquire(Prompts& prompts) {
    if (m_lock.acquire() != InstanceLock::Outcome::HeldElsewhere) {
        return true;
    }
    const QString folder = QString::fromStdString(pathText(m_folder));
    prompts.tell(
        nullptr, errorCaption(),
        QCoreApplication::translate("tesmara::ui::WorkspaceLock",
                                    "另一个 Tesmara 正在使用工作文件夹 %1。\n本程序将退出，"
                                    "工作文件不受影响。")
            .arg(folder));
    return false;
}

}  // namespace tesmara::ui
