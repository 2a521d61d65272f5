#pragma once

class QCoreApplication;

namespace tesmara::ui {

// The program speaks Chinese whatever the system's language: its own catalog
// (built in) and Qt's, so that Qt's dialogs and buttons read "保存", "取消",
// "是", "否", "确定". Qt's catalog is looked for in `translations` beside the
// program (the Windows folder) and then where Qt keeps its own. Gives whether
// Qt's catalog was found.
bool installTranslations(QCoreApplication& app);

}  // namespace tesmara::ui
