#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "operations/operation.hpp"
#include "ui/user_settings.hpp"

namespace tesmara::ui {

// What a form holds: the field texts and the two check boxes. A value that is
// missing is left as it is when the form is filled.
struct FormValues {
    FieldValues fields;
    std::optional<bool> header;
    std::optional<bool> trailer;
};

// The operator's remembered values, per user and across runs, in the user's
// settings file: the texts of each window's last Generate and its named
// presets. A file that cannot be read, is damaged or cannot be written is
// left as it is and gives nothing more in this run; `takeProblem` says why,
// once.
class RememberedValues {
public:
    void saveLast(const Operation& op, const FormValues& values);
    std::optional<FormValues> last(const Operation& op);

    QStringList presetNames(const Operation& op);
    void savePreset(const Operation& op, const QString& name, const FormValues& values);
    std::optional<FormValues> preset(const Operation& op, const QString& name);
    void removePreset(const Operation& op, const QString& name);

    // The reason the store could not be used, the first time it fails in this
    // run; nothing after that or while it works.
    std::optional<QString> takeProblem();

private:
    std::unique_ptr<UserSettings> usableStore();
    void finish(UserSettings& store);

    bool m_problemTold = false;
    bool m_failed = false;
    QString m_problem;
};

// The one store of the run, so that a damaged store is reported only once.
RememberedValues& rememberedValues();

}  // namespace tesmara::ui
