// Every text in the windows is Chinese: Qt's own dialogs through Qt's
// catalog, ours through our catalog, which must have no open entry.
#include <gtest/gtest.h>

#include <QAbstractFileIconProvider>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// "保存(&S)" reads "保存": the mnemonic is not part of what the operator reads.
QString shown(const QAbstractButton* button) {
    static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)|&"));
    return button == nullptr ? QString() : QString(button->text()).remove(mnemonic);
}

TEST(TranslationsTest, QtDialogsSpeakChinese) {
    QMessageBox question(QMessageBox::Question, QStringLiteral("确认"), QStringLiteral("?"),
                         QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(shown(question.button(QMessageBox::Yes)), QStringLiteral("是"));
    EXPECT_EQ(shown(question.button(QMessageBox::No)), QStringLiteral("否"));
    QMessageBox told(QMessageBox::NoIcon, QStringLiteral("信息"), QStringLiteral("!"),
                     QMessageBox::Ok);
    EXPECT_EQ(shown(told.button(QMessageBox::Ok)), QStringLiteral("确定"));

    QFileDialog save;
    save.setOption(QFileDialog::DontUseNativeDialog);
    save.setAcceptMode(QFileDialog::AcceptSave);
    auto* buttons = save.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    const QPushButton* accept = buttons->button(QDialogButtonBox::Save) != nullptr
                                    ? buttons->button(QDialogButtonBox::Save)
                                    : buttons->button(QDialogButtonBox::Open);
    EXPECT_EQ(shown(accept), QStringLiteral("保存"));
    EXPECT_EQ(shown(buttons->button(QDialogButtonBox::Cancel)), QStringLiteral("取消"));
    // The type column, which Qt's own catalog leaves in English.
    EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(QDir::tempPath())),
              QStringLiteral("文件夹"));
}

// The catalog built into the program, and its source with every text done.
TEST(TranslationsTest, OwnCatalogIsBuiltInAndFinished) {
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/i18n/tesmara_zh_CN.qm")));
    QFile ts(QStringLiteral(TESMARA_UI_TEST_DIR "/../../translations/tesmara_zh_CN.ts"));
    ASSERT_TRUE(ts.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ts.readAll());
    EXPECT_GT(text.count(QStringLiteral("<message>")), 50);
    EXPECT_FALSE(text.contains(QStringLiteral("type=\"unfinished\"")));
    EXPECT_FALSE(text.contains(QStringLiteral("type=\"vanished\"")));
}

}  // namespace
