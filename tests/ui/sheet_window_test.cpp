// "机床参数…" and "工艺单" on the desktop: the profile kept per user, a wrong
// value named, the sheet written where the operator says and opened.
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include "files/system_text.hpp"
#include "harness.hpp"
#include "ui/machine_profile_window.hpp"
#include "ui/preview_pane.hpp"
#include "ui/workspace_list_dialog.hpp"

namespace tesmara::ui {
namespace {

// Each test opens the profile from the main window; the fixture also removes the stored profile
// afterwards.
class SheetWindowTest : public DesktopTest {
public:
    // Removes the "machine" group so that a profile one test stores does not become the next
    // test's starting profile.
    void TearDown() override {
        DesktopTest::TearDown();
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tesmara"),
                  QStringLiteral("tesmara"))
            .remove(QStringLiteral("machine"));
    }

    // The profile window is reached through the main window's button, and the main window keeps
    // the instance.
    MachineProfileWindow* openProfile() {
        click(main, "按钮_机床参数");
        return main->machineProfileWindow();
    }

    // Fills a complete circle-hole form and generates; the preview may still be running on return,
    // so callers that need it wait for it.
    OperationWindow* circleHole() {
        OperationWindow* window = launch(kCircleHole);
        fill(window, {{"coordX", "100"},
                      {"coordY", "-50.5"},
                      {"toolNumber", "3"},
                      {"startDepth", "1"},
                      {"finalDepth", "6"},
                      {"depthPerCut", "2"},
                      {"circleDiameter", "20"},
                      {"spindleSpeed", "1200"},
                      {"feedRate", "300"}});
        click(window, kCircleHole.generateButton);
        return window;
    }
};

TEST_F(SheetWindowTest, AZeroAccelerationIsNamedAndNothingIsStored) {
    start();
    MachineProfileWindow* window = openProfile();
    ASSERT_NE(window, nullptr);
    // A zero and a negative acceleration are both rejected; the message quotes the key, its
    // meaning and exactly what was typed.
    for (const char* value : {"0", "-1500"}) {
        type(window, "accel_z", value);
        click(window, "按钮_确定");
        ASSERT_FALSE(prompts.messages.empty());
        EXPECT_EQ(prompts.messages.back().text,
                  QStringLiteral("机床参数：accel_z（Z 轴加速度）：必须大于 0 mm/s²，不能是“%1”")
                      .arg(value));
        EXPECT_TRUE(window->isVisible()) << "stays open for the value to be mended";
    }
    // Compared with a default-constructed profile: a rejected value leaves the whole profile
    // untouched, not only that one key.
    EXPECT_EQ(state->machine, MachineProfile()) << "nothing taken";
}

TEST_F(SheetWindowTest, TheProfileIsKeptForTheNextRunAndTimesThePreview) {
    start();
    OperationWindow* hole = circleHole();
    waitForPreview(hole);
    // Printed only on failure, to show the change time the preview had before.
    const double before = hole->preview()->shownCheck()->machineTime.toolChange;
    MachineProfileWindow* window = openProfile();
    type(window, "tool_change", "30");
    click(window, "按钮_确定");
    EXPECT_EQ(state->machine.toolChangeSeconds, 30.0);
    waitForPreview(hole);
    EXPECT_EQ(hole->preview()->shownCheck()->machineTime.toolChange, 30.0) << before;

    QString problem;
    // Reads the stored profile back, as the next run would, and expects no problem in it.
    EXPECT_EQ(loadMachineProfile(problem).toolChangeSeconds, 30.0);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    window = openProfile();
    click(window, "按钮_恢复默认");
    // Restoring the defaults shows the default tool change time in the field.
    EXPECT_EQ(text(window, "tool_change"), "4");
}

TEST_F(SheetWindowTest, AWindowsSheetIsWrittenWhereAskedAndOpened) {
    start();
    OperationWindow* hole = circleHole();
    // The answered path has no extension; the written and opened file adds ".pdf".
    prompts.saveAnswers.push_back(pathIn("孔"));
    click(hole, "按钮_工艺单");
    ASSERT_EQ(prompts.opened.size(), 1u);
    EXPECT_EQ(prompts.opened.front(), pathIn("孔.pdf"));
    EXPECT_TRUE(readBytes(utf8Path(pathIn("孔.pdf").toStdString())).starts_with("%PDF-"));
    EXPECT_TRUE(prompts.prefilled.back().endsWith(".pdf"))
        << prompts.prefilled.back().toStdString();
}

// From the main window and from the workspace list alike.
TEST_F(SheetWindowTest, TheWorkspacesSheetNeedsProgramsInIt) {
    start();
    main->showWorkspaceList();
    QWidget* const places[] = {main, main->workspaceList()};
    for (QWidget* place : places) {
        // The same sheet has a different button name in each place.
        const std::string name = place == main ? "按钮_工艺单" : "按钮_工作区工艺单";
        click(place, name);
        ASSERT_FALSE(prompts.messages.empty()) << name;
        // With nothing appended yet, both places refuse with a message that names "多出" and open no
        // file.
        EXPECT_TRUE(prompts.messages.back().text.contains("多出")) << name;
        EXPECT_TRUE(prompts.opened.empty()) << name;
    }

    OperationWindow* hole = circleHole();
    // Appending the generated program puts one program in the workspace, so both places now write
    // and open a PDF.
    click(hole, kCircleHole.appendButton);
    for (QWidget* place : places) {
        const std::string name = place == main ? "按钮_工艺单" : "按钮_工作区工艺单";
        const QString pdf = pathIn(place == main ? "all.pdf" : "list.pdf");
        prompts.saveAnswers.push_back(pdf);
        click(place, name);
        ASSERT_FALSE(prompts.opened.empty()) << name;
        EXPECT_EQ(prompts.opened.back(), pdf) << name;
        EXPECT_TRUE(readBytes(utf8Path(pdf.toStdString())).starts_with("%PDF-")) << name;
    }
}

}  // namespace
}  // namespace tesmara::ui
