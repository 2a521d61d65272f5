// Saves a picture of every window, filled in and generated as an operator
// would, so that captions, layout and output can be looked at, and the program
// each operation window saves, so that two builds can be compared byte for byte.
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstdio>
#include <utility>
#ifndef _WIN32
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#endif

#include "app/app_state.hpp"
#include "files/system_text.hpp"
#include "ui/card_dialog.hpp"
#include "ui/check_runner.hpp"
#include "ui/form.hpp"
#include "ui/machine_profile_window.hpp"
#include "ui/main_window.hpp"
#include "ui/operation_window.hpp"
#include "ui/part_view.hpp"
#include "ui/path_view.hpp"
#include "ui/preview_pane.hpp"
#include "ui/prompts.hpp"
#include "ui/run_panel.hpp"
#include "ui/section_view.hpp"
#include "ui/settings_window.hpp"
#include "ui/timeline_bar.hpp"
#include "ui/tool_table_window.hpp"
#include "ui/transfer_dialog.hpp"
#include "ui/translations.hpp"
#include "ui/workspace_list_dialog.hpp"

namespace tesmara::ui {
namespace {

// Nobody is at the keyboard: the save dialog is answered with the name given
// beforehand, in the pictures' folder, and every other question with no.
class Unattended final : public Prompts {
public:
    explicit Unattended(QDir folder) : m_folder(std::move(folder)) {}

    void saveNextAs(const QString& name) { m_name = name; }
    std::optional<QString> askSaveName(QWidget*, const QString&) override {
        if (m_name.isEmpty()) {
            return std::nullopt;
        }
        return m_folder.filePath(std::exchange(m_name, QString()));
    }
    bool confirmOverwrite(QWidget*, const QString&) override { return false; }
    bool askYesNo(QWidget*, const QString&, const QString&) override { return true; }
    void tell(QWidget*, const QString& caption, const QString& text) override {
        std::fprintf(stderr, "%s %s\n", qPrintable(caption), qPrintable(text));
    }

private:
    QDir m_folder;
    QString m_name;
};

void click(QWidget& window, std::string_view name) {
    QTest::mouseClick(window.findChild<QAbstractButton*>(qtText(name)), Qt::LeftButton);
}

// Keys for ASCII; any other character committed as an input method does.
void typeText(QLineEdit* edit, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClicks(edit, QString(c));
        } else {
            QInputMethodEvent event;
            event.setCommitString(QString(c));
            QApplication::sendEvent(edit, &event);
        }
    }
}

// One argument as tesmara-cli generate takes it: a field, "next-hole" or the
// header and trailer flags; the command and operation names are passed over.
bool applyArg(OperationWindow& window, const QString& arg) {
    const qsizetype equals = arg.indexOf('=');
    if (arg == QStringLiteral("next-hole")) {
        click(window, kNextHoleButton);
    } else if (arg == QStringLiteral("--header") || arg == QStringLiteral("--trailer")) {
        click(window, arg == QStringLiteral("--header") ? kHeaderBox : kTrailerBox);
    } else if (equals > 0) {
        const Field* f = findField(window.operation(), arg.left(equals).toStdString());
        auto* edit = f != nullptr ? window.findChild<QLineEdit*>(qtText(f->control)) : nullptr;
        if (edit == nullptr) {
            std::fprintf(stderr, "tesmara-shots: no field for %s\n", qPrintable(arg));
            return false;
        }
        edit->clear();
        typeText(edit, arg.mid(equals + 1));
    }
    return true;
}

// The typical case of the operation's golden test, one argument a line.
bool fillFromCase(OperationWindow& window, const QDir& cases) {
    QFile in(cases.filePath(qtText(window.operation().id) + "/typical.args"));
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "tesmara-shots: cannot read %s\n", qPrintable(in.fileName()));
        return false;
    }
    bool ok = true;
    for (const QString& arg : QString::fromUtf8(in.readAll()).split('\n', Qt::SkipEmptyParts)) {
        ok = applyArg(window, arg) && ok;
    }
    return ok;
}

// The preview checks beside the window; a picture waits for its result.
void generateAndWait(OperationWindow& window) {
    click(window, window.operation().generateButton);
    const QDeadlineTimer deadline(10'000);
    while (window.previewCheck().running() && !deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

bool save(QWidget& window, const QDir& folder, const QString& name) {
    QApplication::processEvents();
    const QString path = folder.filePath(name + ".png");
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "tesmara-shots: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// The window's picture, and the program "出程序" writes, as NAME.NC beside it.
bool shootOperation(MainWindow& main, const Operation& op, Unattended& prompts, const QDir& folder,
                    const QDir& cases) {
    click(main, op.launcher.name);
    OperationWindow* window = main.openWindow(op);
    const QString name = qtText(op.id);
    bool ok = fillFromCase(*window, cases);
    generateAndWait(*window);
    ok = save(*window, folder, name) && ok;
    prompts.saveNextAs(name);
    click(*window, op.saveButton);
    ok = QFile::exists(folder.filePath(name + ".NC")) && ok;
    window->close();
    return ok;
}

// The tools of the typical cases typed into "刀具表", then the hole and the
// groove again: the swept band, the tool centre and the tool at a chosen line.
bool shootTools(MainWindow& main, const QDir& folder, const QDir& cases) {
    main.showToolTable();
    ToolTableWindow* tools = main.toolTableWindow();
    auto* table = tools->findChild<QTableWidget*>(QStringLiteral("刀具表格"));
    for (const QStringList& row :
         {QStringList{"3", "10", ""}, QStringList{"5", "6", ""}, QStringList{"2", "50", ""}}) {
        click(*tools, "按钮_添加");
        for (int column = 0; column < row.size(); ++column) {
            table->item(table->rowCount() - 1, column)->setText(row[column]);
        }
    }
    bool ok = save(*tools, folder, "tool-table");
    click(*tools, "按钮_确定");
    for (const auto& [op, line] : {std::pair{&kCircleHole, 18}, std::pair{&kRingGroove, 28}}) {
        click(main, op->launcher.name);
        OperationWindow* window = main.openWindow(*op);
        ok = fillFromCase(*window, cases) && ok;
        generateAndWait(*window);
        window->preview()->findChild<PathView*>()->highlightLine(line);
        ok = save(*window, folder, qtText(op->id) + "-tools") && ok;
        window->close();
    }
    return ok;
}

// Typing slips the form check marks: a Chinese character, a full-width digit
// and a start deeper than the end; the Chinese character's line is clicked,
// so its field has the focus.
bool shootFormCheck(MainWindow& main, const QDir& folder, const QDir& cases) {
    click(main, kCircleHole.launcher.name);
    OperationWindow* window = main.openWindow(kCircleHole);
    bool ok = fillFromCase(*window, cases);
    for (const char* arg : {"depthPerCut=五", "feedRate=３00", "startDepth=8"}) {
        ok = applyArg(*window, QString::fromUtf8(arg)) && ok;
    }
    generateAndWait(*window);
    auto* list = window->preview()->findChild<QListWidget*>();
    const auto lines = list->findItems(QStringLiteral("「每刀切深」"), Qt::MatchContains);
    ok = !lines.isEmpty() && ok;
    if (!lines.isEmpty()) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(lines.front()).center());
    }
    ok = save(*window, folder, "circle-hole-form-check") && ok;
    window->close();
    // Gone before the next picture opens the same operation afresh.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ok;
}

// A multi-hole window after "多出", with a move of its second hole clicked:
// the hole's block in the output box, the move's line on the subprogram page.
bool shootSubprogramPage(MainWindow& main, const QDir& folder, const QDir& cases) {
    click(main, kMultiThread.launcher.name);
    OperationWindow* window = main.openWindow(kMultiThread);
    bool ok = fillFromCase(*window, cases);
    generateAndWait(*window);
    click(*window, kMultiThread.appendButton);
    const auto& shown = window->preview()->shownCheck();
    auto* view = window->preview()->findChild<PathView*>();
    if (shown && shown->result.summary.localOrigins.size() >= 2) {
        const check::View& top = view->scene().views[0];
        const check::Point3 second = shown->result.summary.localOrigins[1];
        for (const check::Segment& s : shown->result.segments) {
            const double away = std::hypot(s.end.x - second.x, s.end.y - second.y);
            if (s.line > shown->slotLines && s.shape == check::Shape::Arc && away > 1.0 &&
                away < 10.0) {
                QTest::mouseClick(view, Qt::LeftButton, {},
                                  QPointF(top.px(s.end), top.py(s.end)).toPoint());
                break;
            }
        }
    }
    ok = save(*window, folder, QStringLiteral("multi-thread-subprogram")) && ok;
    window->close();
    return ok;
}

// The preview's run pages: the tab chosen, the part drawn, the picture taken.
bool saveRunPage(OperationWindow& window, const QDir& folder, const QString& name, int tab) {
    window.preview()->views()->setCurrentIndex(tab);
    window.preview()->runPanel()->waitForPart();
    return save(window, folder, name);
}

// The typical multi-hole program: its part turned, then the timeline halfway
// with the part and the variables as they stand there; the angled hole's
// taper in a section through its centre.
bool shootRun(MainWindow& main, const QDir& folder, const QDir& cases) {
    constexpr int kPartTab = 1;
    constexpr int kSectionTab = 2;
    constexpr int kVariablesTab = 3;
    click(main, kMultiHole.launcher.name);
    OperationWindow* holes = main.openWindow(kMultiHole);
    bool ok = fillFromCase(*holes, cases);
    generateAndWait(*holes);
    RunPanel* run = holes->preview()->runPanel();
    run->partView()->setCamera({-50.0, 40.0, 1.2});
    ok = saveRunPage(*holes, folder, "multi-hole-part", kPartTab) && ok;
    TimelineBar* bar = run->timelineBar();
    bar->setPosition(bar->timeline() ? bar->timeline()->blocks() / 2 : 0);
    ok = saveRunPage(*holes, folder, "multi-hole-timeline", kPartTab) && ok;
    ok = saveRunPage(*holes, folder, "multi-hole-variables", kVariablesTab) && ok;
    holes->close();
    click(main, kAngledHole.launcher.name);
    OperationWindow* angled = main.openWindow(kAngledHole);
    ok = fillFromCase(*angled, cases) && ok;
    generateAndWait(*angled);
    angled->preview()->runPanel()->waitForPart();
    // Across the hole at X100 Y-50.5, the mouth Ø30.
    angled->preview()->runPanel()->sectionView()->setLine({80.0, -50.5}, {120.0, -50.5});
    ok = saveRunPage(*angled, folder, "angled-hole-section", kSectionTab) && ok;
    angled->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ok;
}

// "写到U盘/CF卡" from the workspace list, written into the pictures' folder.
bool shootCard(MainWindow& main, const QDir& folder) {
    main.showWorkspaceList();
    WorkspaceListWindow* list = main.workspaceList();
    if (list == nullptr) {
        return false;
    }
    click(*list, "按钮_写到U盘");
    auto* card = list->findChild<CardDialog*>();
    if (card == nullptr) {
        return false;
    }
    card->findChild<QLineEdit*>(QStringLiteral("folder"))->setText(folder.path());
    click(*card, "按钮_写入");
    const bool ok = save(*card, folder, "card-file");
    card->close();
    list->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ok;
}

#ifndef _WIN32
// Until `dialog` has ended its transfer, the control reading what it is sent.
bool waitForTransfer(TransferDialog& dialog, int control) {
    const QDeadlineTimer deadline(30000);
    char sink[4096];
    while (dialog.running() && !deadline.hasExpired()) {
        while (::read(control, sink, sizeof sink) > 0) {
        }
        QTest::qWait(20);
    }
    return !dialog.running();
}

// A typical program sent to a control on a pseudo-terminal, then punched
// back from it and checked: the windows as the transfers end.
bool shootTransfers(MainWindow& main, AppState& state, Unattended& prompts, const QDir& folder,
                    const QDir& cases) {
    const int control = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (control < 0 || ::grantpt(control) != 0 || ::unlockpt(control) != 0 ||
        ::fcntl(control, F_SETFL, O_NONBLOCK) != 0) {
        std::fprintf(stderr, "tesmara-shots: no pseudo-terminal for the transfers\n");
        return false;
    }
    state.machine.link.port = ::ptsname(control);
    click(main, kCircleHole.launcher.name);
    OperationWindow* window = main.openWindow(kCircleHole);
    bool ok = fillFromCase(*window, cases);
    generateAndWait(*window);
    click(*window, "按钮_发送到机床");
    if (auto* sending = window->findChild<TransferDialog*>()) {
        ok = waitForTransfer(*sending, control) && save(*sending, folder, "send-to-machine") && ok;
        sending->close();
    } else {
        ok = false;
    }
    window->close();
    prompts.saveNextAs(QStringLiteral("received"));
    click(main, "按钮_从机床接收");
    if (auto* receiving = main.findChild<TransferDialog*>()) {
        QTest::qWait(1200);
        ok = save(*receiving, folder, "receive-waiting") && ok;
        const std::string punch =
            "%\r\nO0012 (FROM THE CONTROL)\r\nG90 G54 G0 X0 Y0\r\n"
            "S1200 M3\r\nG43 H1 Z50.\r\nG1 Z-2. F100\r\nX40.\r\n"
            "G0 Z50.\r\nM30\r\n%\r\n";
        ok = ::write(control, punch.data(), punch.size()) == static_cast<ssize_t>(punch.size()) &&
             ok;
        ok = waitForTransfer(*receiving, control) && save(*receiving, folder, "receive-checked") &&
             ok;
        receiving->close();
    } else {
        ok = false;
    }
    ::close(control);
    state.machine.link.port.clear();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ok;
}
#endif

int shoot(const QDir& folder, const QDir& cases) {
    QTemporaryDir workspace;
    AppState state{Workspace(utf8Path(workspace.path().toStdString()))};
    Unattended prompts(folder);
    auto* main = new MainWindow(state, prompts);
    main->show();
    bool ok = save(*main, folder, "main");
    click(*main, "按钮_设置窗口");
    if (auto* settings = main->findChild<SettingsWindow*>()) {
        ok = save(*settings, folder, "settings") && ok;
        settings->close();
    }
    for (const Operation* op : catalog()) {
        ok = shootOperation(*main, *op, prompts, folder, cases) && ok;
    }
    // A groove narrower than the tool stops at its alarm; the first
    // diagnostic (after the marked field's line) is chosen, so its line is
    // selected in the output box.
    click(*main, kRingGroove.launcher.name);
    OperationWindow* alarm = main->openWindow(kRingGroove);
    ok = fillFromCase(*alarm, cases) && applyArg(*alarm, "toolDiameter=12") && ok;
    generateAndWait(*alarm);
    alarm->preview()->findChild<QListWidget*>()->setCurrentRow(alarm->preview()->fieldRows());
    ok = save(*alarm, folder, "ring-groove-alarm") && ok;
    alarm->close();
    ok = shootFormCheck(*main, folder, cases) && ok;
    // Hidden once, the preview stays hidden for the windows opened after it.
    click(*main, kCircleHole.launcher.name);
    OperationWindow* hidden = main->openWindow(kCircleHole);
    ok = fillFromCase(*hidden, cases) && ok;
    generateAndWait(*hidden);
    click(*hidden, "按钮_预览");
    ok = save(*hidden, folder, "circle-hole-preview-hidden") && ok;
    click(*hidden, "按钮_预览");
    hidden->close();
    ok = shootTools(*main, folder, cases) && ok;
    ok = shootSubprogramPage(*main, folder, cases) && ok;
    ok = shootRun(*main, folder, cases) && ok;
    main->showMachineProfile();
    if (MachineProfileWindow* profile = main->machineProfileWindow()) {
        ok = save(*profile, folder, "machine-profile") && ok;
        profile->close();
    }
    ok = shootCard(*main, folder) && ok;
#ifndef _WIN32
    ok = shootTransfers(*main, state, prompts, folder, cases) && ok;
#endif
    main->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ok ? 0 : 1;
}

}  // namespace
}  // namespace tesmara::ui

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: tesmara-shots FOLDER CASES\n");
        return 2;
    }
    tesmara::ui::applyAppearance(app);
    tesmara::ui::installTranslations(app);
    // The pictures' Generates and tool table must not become the user's own.
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(".")) {
        std::fprintf(stderr, "tesmara-shots: cannot create %s\n", argv[1]);
        return 1;
    }
    return tesmara::ui::shoot(folder, QDir(QString::fromLocal8Bit(argv[2])));
}
