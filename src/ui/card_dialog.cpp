#include "ui/card_dialog.hpp"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>
#include <variant>

#include "files/file_write.hpp"
#include "files/system_reasons.hpp"
#include "files/system_text.hpp"
#include "link/card_file.hpp"
#include "link/link_text.hpp"
#include "ui/form.hpp"
#include "ui/prompts.hpp"
#include "ui/user_settings.hpp"

namespace tesmara::ui {

namespace {

const QString kFamilyKey = QStringLiteral("link/cardFamily");
const QString kFolderKey = QStringLiteral("link/cardFolder");

}  // namespace

CardDialog::CardDialog(QWidget* owner, Prompts& prompts, const QString& name, std::string program)
    : QWidget(owner, Qt::Window), m_prompts(prompts), m_name(name), m_program(std::move(program)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("写到U盘/CF卡"));
    m_family = new QComboBox(this);
    m_family->setObjectName(QStringLiteral("family"));
    for (const link::CardFamily& family : link::cardFamilies()) {
        m_family->addItem(qtText(family.chinese), qtText(family.name));
    }
    m_folder = new QLineEdit(this);
    m_folder->setObjectName(QStringLiteral("folder"));
    m_folder->setPlaceholderText(tr("U盘或CF卡上的文件夹"));
    UserSettings settings;
    if (settings.settings() != nullptr) {
        m_family->setCurrentIndex(
            std::max(0, m_family->findData(settings.settings()->value(kFamilyKey).toString())));
        m_folder->setText(settings.settings()->value(kFolderKey).toString());
    }
    auto* choose = new QPushButton(tr("选择…"), this);
    choose->setObjectName(QStringLiteral("按钮_选择文件夹"));
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(choose);
    auto* form = new QFormLayout;
    form->addRow(tr("程序"), new QLabel(name, this));
    form->addRow(tr("机床系统"), m_family);
    form->addRow(tr("文件夹"), folderRow);
    m_result = new QLabel(this);
    m_result->setObjectName(QStringLiteral("结果"));
    m_result->setWordWrap(true);
    m_result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* write = new QPushButton(tr("写入"), this);
    write->setObjectName(QStringLiteral("按钮_写入"));
    auto* close = new QPushButton(tr("关闭"), this);
    close->setObjectName(QStringLiteral("按钮_关闭"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(write);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_result);
    layout->addStretch();
    layout->addLayout(buttons);
    connect(choose, &QPushButton::clicked, this, &CardDialog::onChooseFolder);
    connect(write, &QPushButton::clicked, this, &CardDialog::onWrite);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    resize(560, 220);
    useDesktopKeys(this);
    closeOnEscape(this);
}

QString CardDialog::result() const {
    return m_result->text();
}

void CardDialog::onChooseFolder() {
    const QString folder =
        QFileDialog::getExistingDirectory(this, tr("选择U盘或CF卡上的文件夹"), m_folder->text());
    if (!folder.isEmpty()) {
        m_folder->setText(folder);
    }
}

// The file is written whole or not at all and flushed to the stick, so that
// it may be pulled out as soon as the window says it is written.
void CardDialog::onWrite() {
    const auto tell = [this](bool ok, const QString& text) {
        m_result->setStyleSheet(ok ? QString() : QStringLiteral("color: rgb(190, 0, 0);"));
        m_result->setText(text);
    };
    const QString folder = m_folder->text().trimmed();
    if (folder.isEmpty()) {
        tell(false, tr("请先选择U盘或CF卡上的文件夹。"));
        return;
    }
    const link::CardFamily& family =
        link::cardFamilies()[static_cast<std::size_t>(std::max(0, m_family->currentIndex()))];
    const auto file = link::cardFile(m_program, family);
    if (const auto* refusal = std::get_if<link::CardRefusal>(&file)) {
        tell(false, QString::fromStdString(link::cardRefusalText(
                        *refusal, family, m_name.toStdString(), Language::Chinese)));
        return;
    }
    const link::CardFile& card = std::get<link::CardFile>(file);
    const std::filesystem::path path = utf8Path(folder.toStdString()) / utf8Path(card.name);
    const QString shown = QString::fromStdString(pathText(path));
    std::error_code error;
    if (std::filesystem::exists(path, error) && !m_prompts.confirmOverwrite(this, shown)) {
        return;
    }
    if (const auto failure = writeFileAtomically(path, card.bytes)) {
        tell(false,
             tr("无法写入 %1：%2")
                 .arg(shown, QString::fromStdString(failureReason(*failure, Language::Chinese))));
        return;
    }
    QString written = QString::fromStdString(
        link::linkText(link::LinkText::CardWritten, Language::Chinese, {pathText(path)}));
    UserSettings settings;
    if (settings.settings() != nullptr) {
        settings.settings()->setValue(kFamilyKey, qtText(family.name));
        settings.settings()->setValue(kFolderKey, folder);
    }
    if (const auto problem = settings.save()) {
        written += tr("（系统和文件夹没有记住：%1）").arg(*problem);
    }
    tell(true, written);
}

}  // namespace tesmara::ui
