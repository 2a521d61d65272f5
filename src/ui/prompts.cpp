#include "ui/prompts.hpp"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>
#include <QUrl>

#include "app/output.hpp"
#include "app/session.hpp"
#include "files/system_text.hpp"

namespace tesmara::ui {

QString errorCaption() {
    return Prompts::tr("错误");
}

QString infoCaption() {
    return Prompts::tr("信息");
}

QString confirmCaption() {
    return Prompts::tr("确认");
}

namespace {

// The caption, the title bar's icon and buttons beside it.
int leastTextWidth(const QWidget& box, const QString& caption) {
    constexpr int kTitleBarButtons = 160;
    return box.fontMetrics().horizontalAdvance(caption) + kTitleBarButtons;
}

}  // namespace

std::optional<QString> DesktopPrompts::askSaveName(QWidget* parent, const QString& prefilled) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(Prompts::tr("NC 程序 (*.NC)"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setOption(QFileDialog::DontUseNativeDialog, !m_nativeDialog);
    if (prefilled.endsWith(QLatin1Char('/'))) {
        dialog.setDirectory(prefilled);
    } else if (!prefilled.isEmpty()) {
        dialog.selectFile(prefilled);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> DesktopPrompts::askSheetName(QWidget* parent, const QString& prefilled) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(Prompts::tr("工艺单 (*.pdf)"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setOption(QFileDialog::DontUseNativeDialog, !m_nativeDialog);
    dialog.selectFile(prefilled);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

void DesktopPrompts::openDocument(const QString& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool DesktopPrompts::confirmOverwrite(QWidget* parent, const QString& path) {
    return askYesNo(parent, confirmCaption(), Prompts::tr("%1 已存在。\n要替换它吗？").arg(path));
}

bool DesktopPrompts::askYesNo(QWidget* parent, const QString& caption, const QString& text) {
    return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void DesktopPrompts::tell(QWidget* parent, const QString& caption, const QString& text) {
    const auto icon = caption == errorCaption() ? QMessageBox::Warning : QMessageBox::NoIcon;
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    // A short text ("谢谢使用！！") would leave the box too narrow for its title
    // bar to show the caption beside the close button.
    box.setStyleSheet(
        QStringLiteral("QLabel { min-width: %1px; }").arg(leastTextWidth(box, caption)));
    box.exec();
}

std::optional<std::filesystem::path> askOutputPath(Prompts& prompts, QWidget* parent,
                                                   QString& remembered, std::string& runFolder) {
    for (;;) {
        const QString folder = QString::fromStdString(runFolder);
        const QString offered =
            remembered.isEmpty() && !folder.isEmpty() ? folder + QLatin1Char('/') : remembered;
        const std::optional<QString> name = prompts.askSaveName(parent, offered);
        if (!name) {
            return std::nullopt;
        }
        const QString path = QString::fromStdString(outputPathFor(name->toStdString()));
        remembered = path;
        runFolder = QFileInfo(path).absolutePath().toStdString();
        // A file that could not be written is told before any question about it.
        if (const auto refused = outputRefusal(utf8Path(path.toStdString()))) {
            prompts.tell(parent, errorCaption(), QString::fromStdString(*refused));
            return std::nullopt;
        }
        // Declining the overwrite goes back to the dialog, not out of the save.
        if (!QFileInfo::exists(path) || prompts.confirmOverwrite(parent, path)) {
            return utf8Path(path.toStdString());
        }
    }
}

void tellErrors(Prompts& prompts, QWidget* parent, const std::vector<std::string>& errors) {
    if (errors.empty()) {
        return;
    }
    QStringList lines;
    for (const std::string& error : errors) {
        lines << QString::fromStdString(error);
    }
    prompts.tell(parent, errorCaption(), lines.join(QLatin1Char('\n')));
}

}  // namespace tesmara::ui
