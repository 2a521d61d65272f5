#pragma once

#include <QGroupBox>

#include "link/link_settings.hpp"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace tesmara::ui {

// "串口通讯": one machine's serial line as the operator sets it. A preset
// fills in all but the port; "测试连接" opens the port with what the boxes
// say, off the window's thread, and tells what it found beneath them.
class LinkSettingsBox : public QGroupBox {
    Q_OBJECT

public:
    explicit LinkSettingsBox(QWidget* parent);

    void setSettings(const link::LinkSettings& settings);
    link::LinkSettings settings() const;
    // What the last "测试连接" found; empty before one.
    QString testResult() const;

private:
    void onPreset(int index);
    void showPreset();
    void onTest();

    QComboBox* m_preset = nullptr;
    QLineEdit* m_port = nullptr;
    QComboBox* m_baud = nullptr;
    QComboBox* m_dataBits = nullptr;
    QComboBox* m_parity = nullptr;
    QComboBox* m_stopBits = nullptr;
    QComboBox* m_flow = nullptr;
    QComboBox* m_lineEnd = nullptr;
    QCheckBox* m_percent = nullptr;
    QSpinBox* m_feed = nullptr;
    QCheckBox* m_stripComments = nullptr;
    QCheckBox* m_upperCase = nullptr;
    QPushButton* m_test = nullptr;
    QLabel* m_found = nullptr;
};

}  // namespace tesmara::ui
