#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "operations/multi/hole.hpp"
#include "operations/operation.hpp"

namespace tesmara::ui {

// The hole list of a multi-hole window kind's last "生成程序", kept per user
// across runs in a file of its own beside the user's settings file, so that
// "上次的值" brings it back after a restart.
class LastHoles : public QObject {
    Q_OBJECT

public:
    LastHoles(const Operation& op, QObject* parent);

    // Writes `holes` beside the window's thread; the lists are written in the
    // order given, so the newest wins. An empty list leaves the file alone.
    void keep(std::shared_ptr<const std::vector<Hole>> holes);

    // The list an earlier run kept; empty when there is none. When the file
    // cannot be read or is damaged, `problem` names it and says why.
    std::vector<Hole> read(QString& problem) const;

    // Until every list given to `keep` has been written (for the tests).
    static void waitForWrites();

signals:
    // A list that could not be written: the file and the reason.
    void writeFailed(const QString& text);

private:
    const Operation& m_op;
};

// The file that keeps the hole list of `op`'s windows.
QString lastHolesPath(const Operation& op);

}  // namespace tesmara::ui
