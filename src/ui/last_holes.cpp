#include "ui/last_holes.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <optional>
#include <string>

#include "files/settings_file.hpp"
#include "files/system_reasons.hpp"
#include "files/system_text.hpp"
#include "holes/hole_list_file.hpp"
#include "ui/background_work.hpp"
#include "ui/user_settings.hpp"

namespace tesmara::ui {

namespace {

// One thread: the lists are written in the order they were made, so an
// older list never lands over a newer one. It runs when nothing else wants
// the processor, so that a list of megabytes does not slow the window on a
// machine of two cores.
QThreadPool* writers() {
    static OwnThread writer(QThread::IdlePriority);
    return writer.pool();
}

QString reasonText(const FileFailure& failure) {
    return QString::fromStdString(failureReason(failure, Language::Chinese));
}

// Empty when written; else the file and the reason.
QString writeList(const MultiHole& multi, const QString& path, const std::vector<Hole>& holes) {
    const auto failure =
        writeSettingsFile(utf8Path(path.toStdString()), holeListText(multi, holes));
    return failure ? LastHoles::tr("孔表没有保存到 %1，下次运行“上次的值”不能带回它：%2")
                         .arg(QDir::toNativeSeparators(path), reasonText(*failure))
                   : QString();
}

}  // namespace

QString lastHolesPath(const Operation& op) {
    return QFileInfo(userSettingsPath())
        .dir()
        .filePath(QStringLiteral("holes-%1.txt").arg(QLatin1String(op.id.data(), op.id.size())));
}

LastHoles::LastHoles(const Operation& op, QObject* parent) : QObject(parent), m_op(op) {}

void LastHoles::keep(std::shared_ptr<const std::vector<Hole>> holes) {
    if (!holes || holes->empty()) {
        return;
    }
    const MultiHole& multi = *m_op.multiHole;
    runInBackground<std::optional<QString>>(
        this,
        [&multi, path = lastHolesPath(m_op), holes]() -> std::optional<QString> {
            return writeList(multi, path, *holes);
        },
        [this](std::optional<QString> problem) {
            if (!problem) {
                emit writeFailed(tr("内存不足，孔表没有保存到 %1")
                                     .arg(QDir::toNativeSeparators(lastHolesPath(m_op))));
            } else if (!problem->isEmpty()) {
                emit writeFailed(*problem);
            }
        },
        writers());
}

std::vector<Hole> LastHoles::read(QString& problem) const {
    writers()->waitForDone();  // a list still being written is the newest
    const QString path = lastHolesPath(m_op);
    std::string bytes;
    if (const auto failure = readSettingsFile(utf8Path(path.toStdString()), bytes)) {
        problem =
            tr("无法读取孔表文件 %1：%2").arg(QDir::toNativeSeparators(path), reasonText(*failure));
        return {};
    }
    if (bytes.empty()) {
        return {};  // no list kept yet
    }
    auto result = readHoleList(*m_op.multiHole, bytes);
    if (const auto* fault = std::get_if<HoleListFault>(&result)) {
        problem = tr("孔表文件 %1 已损坏，孔表没有改动：%2")
                      .arg(QDir::toNativeSeparators(path),
                           QString::fromStdString(holeListFaultText(*fault, Language::Chinese)));
        return {};
    }
    return std::get<std::vector<Hole>>(std::move(result));
}

void LastHoles::waitForWrites() {
    writers()->waitForDone();
    QCoreApplication::processEvents();
}

}  // namespace tesmara::ui
