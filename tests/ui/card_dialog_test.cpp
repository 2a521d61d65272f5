// "写到U盘/CF卡": the file a control family reads, named by its O number,
// and what a family cannot take refused with its reason.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <filesystem>

#include "files/system_text.hpp"
#include "harness.hpp"
#include "link/card_file.hpp"
#include "ui/card_dialog.hpp"
#include "ui/workspace_list_dialog.hpp"

namespace tesmara::ui {
namespace {

// Adds to the desktop harness a folder named U盘 under the test's folder, helpers that choose the
// dialog's family and folder, and a count of what the dialog wrote there.
class CardDialogTest : public DesktopTest {
public:
    // Nothing here creates this folder: each test creates it before writing, and the refusal test
    // removes it to make a write fail.
    std::filesystem::path stick() const { return folder() / "U盘"; }

    // The dialog for `program`, the family and the folder chosen.
    CardDialog* open(const std::string& program, const char* family) {
        // 孔 is the name the dialog puts in front of each refusal, as the expected texts beginning
        // 孔： show.
        auto* dialog = new CardDialog(main, prompts, QStringLiteral("孔"), program);
        auto* families = dialog->findChild<QComboBox*>(QStringLiteral("family"));
        // findData gives -1 for a family the box does not list, and index -1 leaves no item chosen
        // rather than failing here.
        families->setCurrentIndex(families->findData(QString::fromLatin1(family)));
        setFolder(dialog);
        return dialog;
    }

    void setFolder(CardDialog* dialog) const {
        dialog->findChild<QLineEdit*>(QStringLiteral("folder"))
            ->setText(QString::fromStdString(pathText(stick())));
    }

    std::size_t filesOnStick() const {
        // The error_code form of the iterator yields an empty range for a missing folder, so this
        // counts 0 instead of throwing.
        std::error_code error;
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(stick(), error),
                          std::filesystem::directory_iterator()));
    }
};

// The workspace's export goes to the stick as one file, named by its O number.
TEST_F(CardDialogTest, TheExportIsWrittenAsTheFamilyNamesIt) {
    start();
    std::filesystem::create_directory(stick());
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
    // The program is generated and then appended, so the workspace has something to export.
    click(window, kCircleHole.generateButton);
    click(window, kCircleHole.appendButton);
    main->showWorkspaceList();
    WorkspaceListWindow* list = main->workspaceList();
    ASSERT_NE(list, nullptr);
    click(list, "按钮_写到U盘");
    auto* dialog = list->findChild<CardDialog*>();
    ASSERT_NE(dialog, nullptr);
    auto* families = dialog->findChild<QComboBox*>(QStringLiteral("family"));
    families->setCurrentIndex(families->findData(QStringLiteral("o4-nc")));
    setFolder(dialog);
    click(dialog, "按钮_写入");
    // Exactly one file means the dialog wrote nothing beside the program.
    ASSERT_EQ(filesOnStick(), 1u);
    const std::filesystem::path written = std::filesystem::directory_iterator(stick())->path();
    EXPECT_EQ(dialog->result().toStdString(), "已写入 " + pathText(written));
    const std::string name = written.filename().string();
    // Eight characters leave room for O, four characters of number, and .NC.
    EXPECT_TRUE(name.size() == 8 && name.starts_with("O") && name.ends_with(".NC")) << name;
    const std::string bytes = readBytes(written);
    // The file uses CR LF line ends, is framed by % lines, and has the O line right after the
    // opening %.
    EXPECT_TRUE(bytes.starts_with("%\r\nO")) << bytes;
    EXPECT_TRUE(bytes.ends_with("%\r\n")) << bytes;

    // Chosen once, the family and the folder are there the next time.
    click(list, "按钮_写到U盘");
    // Pressing the button again opens a new dialog, and back() takes the newest one, since the
    // first may still be among the list's children.
    CardDialog* again = list->findChildren<CardDialog*>().back();
    EXPECT_EQ(again->findChild<QComboBox*>(QStringLiteral("family"))->currentData().toString(),
              QStringLiteral("o4-nc"));
    EXPECT_EQ(text(again, "folder").toStdString(), pathText(stick()));
}

// Each refusal names the program and the reason; nothing reaches the stick.
TEST_F(CardDialogTest, WhatAFamilyCannotTakeIsRefusedWithItsReason) {
    start();
    std::filesystem::create_directory(stick());
    struct Case {
        const char* program;
        const char* family;
        const char* told;
    };
    const Case cases[] = {
        {"%\nO12 (钻孔)\nM30\n%\n", "o4",
         "孔：第 2 行含有非 ASCII 字符（中文注释？）；o4 只能显示 ASCII"},
        {"%\nG0 X0\nM30\n%\n", "o4-nc", "孔：程序没有可用来命名文件的 O 号"},
        {"%\nO123456\nM30\n%\n", "o4-nc", "孔：O123456 的位数超过了 o4-nc 的文件名所能容纳的位数"},
    };
    for (const Case& c : cases) {
        CardDialog* dialog = open(c.program, c.family);
        click(dialog, "按钮_写入");
        EXPECT_EQ(dialog->result().toStdString(), c.told);
        dialog->close();
    }
    // None of the three refused writes left a file.
    EXPECT_EQ(filesOnStick(), 0u);

    CardDialog* dialog = open("%\nO12\nM30\n%\n", "o4");
    // The folder goes after the dialog has been filled, so it is the write itself that fails.
    std::filesystem::remove(stick());
    click(dialog, "按钮_写入");
    // The failing path shows O12 padded to four digits with no extension, as o4 names it.
    EXPECT_TRUE(dialog->result().startsWith(
        QStringLiteral("无法写入 %1：").arg(QString::fromStdString(pathText(stick() / "O0012")))))
        << dialog->result().toStdString();
}

}  // namespace
}  // namespace tesmara::ui
