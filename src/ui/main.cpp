/*
 * Starts the program. "--version" alone is answered with no application object. Otherwise the
 * application, its appearance, translations and an out-of-memory prompt are set up, the workspace
 * folder is found and locked, and the main window runs the event loop; a missing folder or a
 * refused lock ends with exit code 1.
 */
#include <QApplication>

#include <cstdio>
#include <string>
#include <string_view>

#include "app/app_state.hpp"
#include "program/version.hpp"
#include "ui/background_work.hpp"
#include "ui/form.hpp"
#include "ui/guarded_application.hpp"
#include "ui/main_window.hpp"
#include "ui/prompts.hpp"
#include "ui/translations.hpp"
#include "ui/workspace_lock.hpp"

int main(int argc, char** argv) {
    // Answered before any window system is needed, as on a console.
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::printf("tesmara %s\n", std::string(tesmara::programVersion()).c_str());
        return 0;
    }
    tesmara::ui::returnLargeBlocksAtOnce();
    // prompts, lock and state are locals of main, so they outlive app.exec(), and the windows that
    // hold references to them.
    tesmara::ui::GuardedApplication app(argc, argv);
    tesmara::ui::applyAppearance(app);
    tesmara::ui::installTranslations(app);
    tesmara::ui::DesktopPrompts prompts;
    app.onOutOfMemory([&prompts] {
        prompts.tell(
            nullptr, tesmara::ui::errorCaption(),
            QCoreApplication::translate(
                "tesmara::ui::GuardedApplication",
                "内存不足：刚才的操作太大，没有完成。\n其他窗口、孔表和工作区都不受影响。"));
    });

    const tesmara::WorkspaceFolder where = tesmara::findWorkspaceFolder();
    if (where.error) {
        prompts.tell(nullptr, tesmara::ui::errorCaption(), QString::fromStdString(*where.error));
        return 1;
    }
    // The lock is held for as long as main runs, until exec returns.
    tesmara::ui::WorkspaceLock lock(where.folder);
    if (!lock.acquire(prompts)) {
        return 1;
    }
    tesmara::AppState state{tesmara::Workspace(where.folder)};
    auto* window = new tesmara::ui::MainWindow(state, prompts);
    window->show();
    return app.exec();
}
