#include "ui/link_settings_box.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "link/port_probe.hpp"
#include "ui/background_work.hpp"
#include "ui/form.hpp"

namespace tesmara::ui {

namespace {

// How long "测试连接" listens for what the control may be sending.
constexpr int kListenMs = 1000;

// A combo box whose items carry their values.
QComboBox* choices(QWidget* parent, const char* name,
                   std::initializer_list<std::pair<QString, int>> items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    for (const auto& [text, value] : items) {
        box->addItem(text, value);
    }
    return box;
}

void choose(QComboBox* box, int value) {
    box->setCurrentIndex(std::max(0, box->findData(value)));
}

int chosen(const QComboBox* box) {
    return box->currentData().toInt();
}

}  // namespace

LinkSettingsBox::LinkSettingsBox(QWidget* parent) : QGroupBox(tr("串口通讯"), parent) {
    using link::FlowControl;
    using link::LineEnd;
    using link::Parity;
    m_preset = new QComboBox(this);
    m_preset->setObjectName(QStringLiteral("preset"));
    m_preset->addItem(tr("自定义"));
    for (const link::LinkPreset& preset : link::linkPresets()) {
        m_preset->addItem(qtText(preset.chinese));
    }
    // The presets' names are long: the list shows them whole, the box its start.
    m_preset->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_preset->setMinimumContentsLength(22);
    m_port = new QLineEdit(this);
    m_port->setObjectName(QStringLiteral("port"));
    m_port->setPlaceholderText(tr("例如 /dev/ttyUSB0 或 COM3"));
    // A port's name has no spaces, and the profile file takes '#' and ';' for comments.
    m_port->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\\s#;]*")), m_port));
    m_baud = new QComboBox(this);
    m_baud->setObjectName(QStringLiteral("baud"));
    for (const int baud : link::baudRates()) {
        m_baud->addItem(QString::number(baud), baud);
    }
    m_dataBits = choices(this, "data_bits", {{QStringLiteral("7"), 7}, {QStringLiteral("8"), 8}});
    m_parity = choices(this, "parity",
                       {{tr("无"), static_cast<int>(Parity::None)},
                        {tr("偶校验"), static_cast<int>(Parity::Even)},
                        {tr("奇校验"), static_cast<int>(Parity::Odd)}});
    m_stopBits = choices(this, "stop_bits", {{QStringLiteral("1"), 1}, {QStringLiteral("2"), 2}});
    m_flow = choices(this, "flow",
                     {{QStringLiteral("XON/XOFF"), static_cast<int>(FlowControl::XonXoff)},
                      {QStringLiteral("RTS/CTS"), static_cast<int>(FlowControl::RtsCts)},
                      {tr("无"), static_cast<int>(FlowControl::None)}});
    m_lineEnd = choices(this, "eob",
                        {{QStringLiteral("LF"), static_cast<int>(LineEnd::Lf)},
                         {QStringLiteral("CR LF"), static_cast<int>(LineEnd::CrLf)},
                         {QStringLiteral("CR CR LF"), static_cast<int>(LineEnd::CrCrLf)}});
    m_percent = new QCheckBox(tr("程序前后加 %"), this);
    m_percent->setObjectName(QStringLiteral("percent"));
    m_feed = new QSpinBox(this);
    m_feed->setObjectName(QStringLiteral("feed"));
    m_feed->setRange(0, link::kMaxFeed);
    m_stripComments = new QCheckBox(tr("去掉注释 ( … )"), this);
    m_stripComments->setObjectName(QStringLiteral("strip_comments"));
    m_upperCase = new QCheckBox(tr("字母一律大写"), this);
    m_upperCase->setObjectName(QStringLiteral("upper_case"));
    m_test = new QPushButton(tr("测试连接"), this);
    m_test->setObjectName(QStringLiteral("按钮_测试连接"));
    m_found = new QLabel(this);
    m_found->setObjectName(QStringLiteral("测试结果"));
    m_found->setWordWrap(true);
    m_found->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* form = new QFormLayout;
    form->addRow(tr("预设"), m_preset);
    form->addRow(tr("串口"), m_port);
    form->addRow(tr("波特率"), m_baud);
    form->addRow(tr("数据位"), m_dataBits);
    form->addRow(tr("校验"), m_parity);
    form->addRow(tr("停止位"), m_stopBits);
    form->addRow(tr("流控制"), m_flow);
    form->addRow(tr("段结束符"), m_lineEnd);
    form->addRow(tr("空白引导字符数"), m_feed);
    form->addRow(m_percent);
    form->addRow(m_stripComments);
    form->addRow(m_upperCase);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_test, 0, Qt::AlignLeft);
    layout->addWidget(m_found);
    layout->addStretch();
    connect(m_preset, &QComboBox::activated, this, &LinkSettingsBox::onPreset);
    connect(m_test, &QPushButton::clicked, this, &LinkSettingsBox::onTest);
    for (QComboBox* box : {m_baud, m_dataBits, m_parity, m_stopBits, m_flow, m_lineEnd}) {
        connect(box, &QComboBox::currentIndexChanged, this, &LinkSettingsBox::showPreset);
    }
    for (QCheckBox* box : {m_percent, m_stripComments, m_upperCase}) {
        connect(box, &QCheckBox::toggled, this, &LinkSettingsBox::showPreset);
    }
    connect(m_feed, &QSpinBox::valueChanged, this, &LinkSettingsBox::showPreset);
    setSettings({});
}

void LinkSettingsBox::setSettings(const link::LinkSettings& s) {
    m_port->setText(QString::fromStdString(s.port));
    choose(m_baud, s.baud);
    choose(m_dataBits, s.dataBits);
    choose(m_parity, static_cast<int>(s.parity));
    choose(m_stopBits, s.stopBits);
    choose(m_flow, static_cast<int>(s.flow));
    choose(m_lineEnd, static_cast<int>(s.lineEnd));
    m_percent->setChecked(s.percent);
    m_feed->setValue(s.feed);
    m_stripComments->setChecked(s.stripComments);
    m_upperCase->setChecked(s.upperCase);
}

link::LinkSettings LinkSettingsBox::settings() const {
    link::LinkSettings s;
    s.port = m_port->text().trimmed().toStdString();
    s.baud = chosen(m_baud);
    s.dataBits = chosen(m_dataBits);
    s.parity = static_cast<link::Parity>(chosen(m_parity));
    s.stopBits = chosen(m_stopBits);
    s.flow = static_cast<link::FlowControl>(chosen(m_flow));
    s.lineEnd = static_cast<link::LineEnd>(chosen(m_lineEnd));
    s.percent = m_percent->isChecked();
    s.feed = m_feed->value();
    s.stripComments = m_stripComments->isChecked();
    s.upperCase = m_upperCase->isChecked();
    return s;
}

QString LinkSettingsBox::testResult() const {
    return m_found->text();
}

// The port is kept: a preset says how a kind of control talks, not where it is plugged in.
void LinkSettingsBox::onPreset(int index) {
    const auto presets = link::linkPresets();
    if (index < 1 || static_cast<std::size_t>(index) > presets.size()) {
        return;
    }
    link::LinkSettings s = presets[static_cast<std::size_t>(index - 1)].settings;
    s.port = settings().port;
    setSettings(s);
}

// The preset the boxes match, or "自定义".
void LinkSettingsBox::showPreset() {
    link::LinkSettings s = settings();
    s.port.clear();
    const auto presets = link::linkPresets();
    const auto match = std::find_if(presets.begin(), presets.end(),
                                    [&](const link::LinkPreset& p) { return p.settings == s; });
    m_preset->setCurrentIndex(
        match == presets.end() ? 0 : static_cast<int>(match - presets.begin()) + 1);
}

void LinkSettingsBox::onTest() {
    const link::LinkSettings s = settings();
    if (s.port.empty()) {
        m_found->setText(tr("请先填写串口，例如 /dev/ttyUSB0 或 COM3。"));
        m_port->setFocus();
        return;
    }
    m_test->setEnabled(false);
    m_found->setText(tr("正在打开 %1 …").arg(qtText(s.port)));
    runInBackground<link::PortProbe>(
        this, [s] { return link::probePort(s, kListenMs, Language::Chinese); },
        [this](link::PortProbe probe) {
            m_test->setEnabled(true);
            m_found->setStyleSheet(probe.ok ? QString() : QStringLiteral("color: rgb(190, 0, 0);"));
            m_found->setText(probe.text.empty() ? tr("内存不足，没有测试完")
                                                : QString::fromStdString(probe.text));
        });
}

}  // namespace tesmara::ui
