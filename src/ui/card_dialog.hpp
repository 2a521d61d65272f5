#pragma once

#include <QWidget>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;

namespace tesmara::ui {

class Prompts;

// "写到U盘/CF卡": the program written as the file a chosen control family
// reads from its stick or card, named by its O number, into a folder the
// operator names. What the family cannot take is refused with its reason;
// the family and the folder are kept for the next time.
class CardDialog : public QWidget {
    Q_OBJECT

public:
    CardDialog(QWidget* owner, Prompts& prompts, const QString& name, std::string program);

    // What the last "写入" did.
    QString result() const;

private:
    void onChooseFolder();
    void onWrite();

    Prompts& m_prompts;
    QString m_name;
    std::string m_program;
    QComboBox* m_family = nullptr;
    QLineEdit* m_folder = nullptr;
    QLabel* m_result = nullptr;
};

}  // namespace tesmara::ui
