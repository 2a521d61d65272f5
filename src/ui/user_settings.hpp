#pragma once

#include <QSettings>
#include <QString>
#include <memory>
#include <optional>

namespace tesmara::ui {

// The user's settings file (tool table, machine profile, remembered values
// and presets), read whole into a private copy that Qt parses, and written
// back whole by our own file writer. So a FIFO, a device or another user's
// link at its name is refused without waiting on it, a damaged file is never
// rewritten with the lines Qt could not read dropped, and a file that cannot
// be written keeps what it held and says why.
class UserSettings {
public:
    UserSettings();
    UserSettings(const UserSettings&) = delete;
    UserSettings& operator=(const UserSettings&) = delete;
    ~UserSettings();

    // Null when the file could not be read; then `problem` says why.
    QSettings* settings() { return m_settings.get(); }
    // Why the file could not be read, or is damaged; empty when neither.
    const QString& problem() const { return m_problem; }
    bool damaged() const { return m_damaged; }

    // Writes the settings as now changed back to the file. Nothing is written
    // when the file could not be read or is damaged; the text names the file
    // and the reason.
    std::optional<QString> save();

private:
    QString m_path;
    QString m_copy;
    std::unique_ptr<QSettings> m_settings;
    QString m_problem;
    bool m_damaged = false;
};

// Where the settings file lies: Qt's place for the user's ini files (which
// the tests move), found without reading the file itself.
QString userSettingsPath();

}  // namespace tesmara::ui
