#include "ui/caption_notes.hpp"

#include <QCoreApplication>
#include <QLineEdit>

#include "ui/form.hpp"

namespace tesmara::ui {

namespace {

// A control of an operation's form, its tip, and the hint its empty box shows.
struct CaptionNote {
    std::string_view operation;
    std::string_view control;
    const char* tip;
    const char* hint = nullptr;
};

const CaptionNote kNotes[] = {
    {"long-face", "标签3",
     QT_TRANSLATE_NOOP("CaptionNotes",
                       "相邻两刀之间的横向距离（步距），单位 mm，不是百分比；也是第一刀的 Y")},
    {"long-face", "刀具百分百", nullptr, QT_TRANSLATE_NOOP("CaptionNotes", "步距 mm")},
    {"angled-hole", "分组框3",
     QT_TRANSLATE_NOOP("CaptionNotes", "本组是角度铣孔的参数（深度、孔口直径、角度），不是环槽")},
    {"multi-angled", "分组框3",
     QT_TRANSLATE_NOOP("CaptionNotes", "本组是角度铣孔的参数（深度、孔口直径、角度），不是环槽")},
};

}  // namespace

void addCaptionNotes(QWidget* window, const Operation& op) {
    for (const CaptionNote& note : kNotes) {
        if (note.operation != op.id) {
            continue;
        }
        auto* widget = window->findChild<QWidget*>(qtText(note.control));
        if (widget == nullptr) {
            continue;
        }
        if (note.tip != nullptr) {
            widget->setToolTip(QCoreApplication::translate("CaptionNotes", note.tip));
        }
        if (auto* edit = qobject_cast<QLineEdit*>(widget);
            edit != nullptr && note.hint != nullptr) {
            edit->setPlaceholderText(QCoreApplication::translate("CaptionNotes", note.hint));
        }
    }
}

}  // namespace tesmara::ui
