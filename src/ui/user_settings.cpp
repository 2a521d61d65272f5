#include "ui/user_settings.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

#include "files/run_folders.hpp"
#include "files/settings_file.hpp"
#include "files/system_reasons.hpp"
#include "files/system_text.hpp"

namespace tesmara::ui {

namespace {

QString settingsText(const char* text) {
    return QCoreApplication::translate("tesmara::ui::UserSettings", text);
}

QString reasonText(const FileFailure& failure) {
    return QString::fromStdString(failureReason(failure, Language::Chinese));
}

// The template of the run's private folder, once the folders that killed
// runs left are gone.
QString copiesFolderTemplate() {
    const QString temporary = QDir::tempPath();
    removeFoldersOfEndedRuns(utf8Path(temporary.toStdString()));
    return temporary + QLatin1Char('/') + QString::fromStdString(runFolderTemplate());
}

// A private folder for the copies Qt parses, for the whole run. Every copy
// takes a new name: Qt caches a parsed file by its name and would not see a
// change that keeps the size within the same millisecond.
QString newCopyPath() {
    static QTemporaryDir folder(copiesFolderTemplate());
    static std::atomic<int> next{0};
    return folder.isValid() ? folder.filePath(QStringLiteral("settings-%1.ini").arg(next++))
                            : QString();
}

}  // namespace

QString userSettingsPath() {
    // A name of ours that is never written: Qt gives its path without our
    // file being opened.
    const QSettings probe(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tesmara"),
                          QStringLiteral("tesmara-path"));
    return QFileInfo(probe.fileName()).dir().filePath(QStringLiteral("tesmara.ini"));
}

UserSettings::UserSettings() : m_path(userSettingsPath()), m_copy(newCopyPath()) {
    std::string bytes;
    if (const auto failure = readSettingsFile(utf8Path(m_path.toStdString()), bytes)) {
        m_problem = settingsText("无法读取设置文件 %1：%2").arg(m_path, reasonText(*failure));
        return;
    }
    QFile copy(m_copy);
    if (m_copy.isEmpty() || !copy.open(QIODevice::WriteOnly) ||
        copy.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size())) {
        m_problem = settingsText("无法读取设置文件 %1：%2")
                        .arg(m_path, settingsText("无法在临时文件夹中建立副本"));
        return;
    }
    copy.close();
    m_settings = std::make_unique<QSettings>(m_copy, QSettings::IniFormat);
    if (m_settings->status() == QSettings::FormatError) {
        m_damaged = true;
        m_problem =
            settingsText("设置文件 %1 已损坏，没有改动它；修好或删除它之后才能保存。").arg(m_path);
    }
}

UserSettings::~UserSettings() {
    m_settings.reset();
    if (!m_copy.isEmpty()) {
        QFile::remove(m_copy);
    }
}

std::optional<QString> UserSettings::save() {
    if (!m_settings || m_damaged) {
        return m_problem;
    }
    m_settings->sync();
    QFile copy(m_copy);
    if (m_settings->status() != QSettings::NoError || !copy.open(QIODevice::ReadOnly)) {
        return settingsText("无法保存设置文件 %1：%2")
            .arg(m_path, settingsText("无法在临时文件夹中写副本"));
    }
    const QByteArray bytes = copy.readAll();
    const std::filesystem::path path = utf8Path(m_path.toStdString());
    if (const auto failure =
            writeSettingsFile(path, std::string_view(bytes.constData(), bytes.size()))) {
        return settingsText("无法保存设置文件 %1：%2；文件原有内容没有改动。")
            .arg(m_path, reasonText(*failure));
    }
    return std::nullopt;
}

}  // namespace tesmara::ui
