/*
 * Tests the values an operation window remembers, kept in a user-scope INI store that the harness
 * places under the test's temporary folder. The "上次的值" button brings back what the form held at
 * its last Generate, and named presets are saved, filled and deleted for each operation
 * separately. A damaged store is reported once and otherwise ignored, and a preset count that
 * overstates the entries yields only the entries there. The thread table, a searchable combo box,
 * fills the three thread fields. Most tests call start() before launching a window.
 */
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>
#include <QTest>

#include "harness.hpp"
#include "operations/catalog.hpp"
#include "ui/form.hpp"
#include "ui/values_bar.hpp"

namespace tesmara::ui {
namespace {

using RememberedValuesTest = DesktopTest;

// Reads whether the check box with this control name is ticked; the box must exist in the window.
bool ticked(QWidget* window, std::string_view box) {
    return window->findChild<QCheckBox*>(qtText(box))->isChecked();
}

// The values come back only on request, so a window still opens empty, and they belong to the
// operation that generated them.
TEST_F(RememberedValuesTest, LastGenerateComesBackWithOneClickAfterAnEmptyOpening) {
    start();
    OperationWindow* circle = launch(kCircleHole);
    fill(circle, {{"toolNumber", "3"}, {"feedRate", "300"}, {"coordY", "5"}});
    click(circle, kHeaderBox);
    click(circle, kCircleHole.generateButton);
    closeWindow(circle);

    circle = launch(kCircleHole);
    EXPECT_TRUE(text(circle, "刀具号").isEmpty()) << "a window still opens empty";
    click(circle, "按钮_上次的值");
    EXPECT_EQ(text(circle, "刀具号"), "3");
    EXPECT_EQ(text(circle, "进给"), "300");
    // coordX was never filled, yet it comes back as "0": the snapshot holds the texts the form had
    // after Generate, not only what was typed.
    EXPECT_EQ(text(circle, "坐标X"), "0") << "as Generate left it";
    EXPECT_TRUE(ticked(circle, kHeaderBox));
    EXPECT_FALSE(ticked(circle, kTrailerBox));

    OperationWindow* face = launch(kFace);
    click(face, "按钮_上次的值");
    EXPECT_TRUE(text(face, "刀具号").isEmpty()) << "each window remembers its own";
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(RememberedValuesTest, PresetsAreSavedFilledAndDeletedByName) {
    start();
    OperationWindow* face = launch(kFace);
    ValuesBar* bar = face->valuesBar();
    fill(face, {{"toolNumber", "1"}, {"spindleSpeed", "900"}});
    // A preset stores the form as it is now, under a name that belongs to this operation only.
    bar->savePreset("粗铣");
    fill(face, {{"toolNumber", "2"}, {"spindleSpeed", "1500"}});
    click(face, kTrailerBox);
    bar->savePreset("精铣");
    bar->fillPreset("粗铣");
    EXPECT_EQ(text(face, "刀具号"), "1");
    EXPECT_EQ(text(face, "转速"), "900");
    // The trailer box was ticked only for the second preset, so filling the first one clears it: a
    // preset carries the check boxes as well as the texts.
    EXPECT_FALSE(ticked(face, kTrailerBox));

    type(face, "转速", "1000");
    // Saving under a name that already exists replaces that preset, so the list still holds two
    // names.
    bar->savePreset("粗铣");
    EXPECT_EQ(rememberedValues().presetNames(kFace), (QStringList{"粗铣", "精铣"}));
    bar->deletePreset("粗铣");
    EXPECT_EQ(rememberedValues().presetNames(kFace), (QStringList{"精铣"}));
    bar->fillPreset("精铣");
    EXPECT_EQ(text(face, "转速"), "1500");
    EXPECT_TRUE(rememberedValues().presetNames(kCircleHole).isEmpty());
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(RememberedValuesTest, DamagedStoreIsToldOnceAndIgnored) {
    start();
    const QString file =
        QSettings(QSettings::IniFormat, QSettings::UserScope, "Tesmara", "tesmara").fileName();
    // Guards the store's location: if the harness did not redirect user-scope settings into the
    // temporary folder, the writes below would land in the real settings.
    ASSERT_TRUE(file.startsWith(temp.path())) << "never the user's own settings";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    QFile damaged(file);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The file holds a size far beyond its entries, a group header that is never closed, and bytes
    // that do not read as text.
    damaged.write("[presets]\nface\\size=99999999\n[last/face\n\xff\xfe=\x01[[[\n");
    damaged.close();

    OperationWindow* face = launch(kFace);
    click(face, "按钮_上次的值");
    click(face, "按钮_上次的值");
    face->valuesBar()->savePreset("A");
    click(face, kFace.generateButton);
    // Both clicks, the save and the Generate all touch the store, yet the operator is told only
    // once, and the message names the file.
    ASSERT_EQ(prompts.messages.size(), 1u);
    for (const auto& message : prompts.messages) {
        EXPECT_TRUE(message.text.contains(file)) << message.text.toStdString();
    }
    EXPECT_TRUE(text(face, "刀具号").isEmpty());
}

// A store that reads without error but counts more presets than it holds.
TEST_F(RememberedValuesTest, ImplausiblePresetCountGivesOnlyThePresetsThere) {
    {
        // The braces end the QSettings object's life before RememberedValues reads the file, so
        // the values are written out first.
        QSettings store(QSettings::IniFormat, QSettings::UserScope, "Tesmara", "tesmara");
        store.setValue("presets/face/1/name", "粗铣");
        store.setValue("presets/face/size", 99999999);
    }
    RememberedValues values;
    // The size claims 99999999 presets, but only the one stored entry is listed, and no problem is
    // reported because the file itself reads without error.
    EXPECT_EQ(values.presetNames(kFace), (QStringList{"粗铣"}));
    EXPECT_FALSE(values.takeProblem());
}

TEST_F(RememberedValuesTest, ThreadTableFillsTheThreeThreadFields) {
    start();
    for (const Operation* op : {&kThread, &kMultiThread}) {
        OperationWindow* window = launch(*op);
        auto* table = window->findChild<QComboBox*>("螺纹表");
        ASSERT_NE(table, nullptr);
        const int m10 = table->findText("M10×1.5");
        ASSERT_GE(m10, 0);
        type(window, "螺纹螺距", "9");
        type(window, "刀具半径", "4");
        table->setCurrentIndex(m10);
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
        // test emits it to run the fill.
        emit table->activated(m10);
        EXPECT_EQ(text(window, "螺纹大径"), "10.");
        EXPECT_EQ(text(window, "螺纹螺距"), "1.5");
        EXPECT_EQ(text(window, "螺纹小径"), "8.376");
        EXPECT_EQ(text(window, "刀具半径"), "4") << "other fields stay";
        type(window, "螺纹小径", "8.4");
        EXPECT_EQ(text(window, "螺纹小径"), "8.4") << "the operator can still type any value";
    }
    // Only the thread operations have the table.
    EXPECT_EQ(launch(kFace)->findChild<QComboBox*>("螺纹表"), nullptr);
}

// Every size shows its pitch; typing a size lists its threads and no more
// than a screenful; Enter takes a name as a drawing writes it.
TEST_F(RememberedValuesTest, ThreadTableIsSearchedByTyping) {
    start();
    OperationWindow* window = launch(kThread);
    auto* table = window->findChild<QComboBox*>("螺纹表");
    ASSERT_NE(table, nullptr);
    // For each size, the coarse pitch is listed just before the fine ones.
    EXPECT_EQ(table->findText("M24×3"), table->findText("M24×2") - 1) << "coarse first";
    EXPECT_EQ(table->findText("M24"), -1) << "no size without its pitch";
    QCompleter* search = table->completer();
    // A lowercase prefix still finds the uppercase names, so the search ignores case.
    search->setCompletionPrefix("m24");
    QStringList found;
    // setCurrentRow returns false past the last row, which ends the loop.
    for (int row = 0; search->setCurrentRow(row); ++row) {
        found << search->currentCompletion();
    }
    EXPECT_EQ(found, (QStringList{"M24×3", "M24×2", "M24×1.5", "M24×1"}));
    EXPECT_LE(table->maxVisibleItems(), 20);
    EXPECT_LE(search->maxVisibleItems(), 20);

    const QRect screen = table->screen()->availableGeometry();
    table->showPopup();
    QWidget* popup = table->view()->window();
    EXPECT_TRUE(screen.contains(popup->geometry())) << "the list fits the screen";
    EXPECT_LT(popup->height(), screen.height() / 2);
    table->hidePopup();

    // The lowercase "m" and the plain "x" still match M24×2.
    table->lineEdit()->setText("m24x2");
    QTest::keyClick(table->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(text(window, "螺纹大径"), "24.");
    EXPECT_EQ(text(window, "螺纹螺距"), "2.");
    EXPECT_EQ(text(window, "螺纹小径"), "21.835");
    table->lineEdit()->setText("M25");
    QTest::keyClick(table->lineEdit(), Qt::Key_Return);
    // M25 is in no row, so Enter leaves the fields as M24×2 set them.
    EXPECT_EQ(text(window, "螺纹大径"), "24.") << "no such thread: nothing changes";
}

}  // namespace
}  // namespace tesmara::ui
