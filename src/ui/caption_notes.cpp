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
    {"drill", "深度到全径",
     QT_TRANSLATE_NOOP(
         "CaptionNotes",
         "填 1：孔深量到钻头全径处，机床按钻尖角换算出钻尖深度；填 0：孔深就是钻尖深度"),
     QT_TRANSLATE_NOOP("CaptionNotes", "1 或 0")},
    {"drill", "返回平面",
     QT_TRANSLATE_NOOP(
         "CaptionNotes",
         "98：每孔加工完回到起始平面（安全高度）；99：回到 R 平面，孔与孔之间在 R 平面移动"),
     QT_TRANSLATE_NOOP("CaptionNotes", "98 或 99")},
    {"drill", "R平面",
     QT_TRANSLATE_NOOP("CaptionNotes",
                       "R 平面在工件顶面 Z0 之上的高度，刀具快速下到这里再开始进给"),
     QT_TRANSLATE_NOOP("CaptionNotes", "例如 3")},
    {"spot-drill", "深度到全径",
     QT_TRANSLATE_NOOP(
         "CaptionNotes",
         "填 1：孔深量到钻头全径处，机床按钻尖角换算出钻尖深度；填 0：孔深就是钻尖深度"),
     QT_TRANSLATE_NOOP("CaptionNotes", "1 或 0")},
    {"spot-drill", "返回平面",
     QT_TRANSLATE_NOOP(
         "CaptionNotes",
         "98：每孔加工完回到起始平面（安全高度）；99：回到 R 平面，孔与孔之间在 R 平面移动"),
     QT_TRANSLATE_NOOP("CaptionNotes", "98 或 99")},
    {"spot-drill", "R平面",
     QT_TRANSLATE_NOOP("CaptionNotes",
                       "R 平面在工件顶面 Z0 之上的高度，刀具快速下到这里再开始进给"),
     QT_TRANSLATE_NOOP("CaptionNotes", "例如 3")},
    {"spot-drill", "暂停",
     QT_TRANSLATE_NOOP("CaptionNotes", "孔底暂停的时间，单位毫秒（G82 P），例如 500 就是 0.5 秒"),
     QT_TRANSLATE_NOOP("CaptionNotes", "毫秒")},
    {"peck-drill", "深度到全径",
     QT_TRANSLATE_NOOP(
         "CaptionNotes",
         "填 1：孔深量到钻头全径处，机床按钻尖角换算出钻尖深度；填 0：孔深就是钻尖深度"),
     QT_TRANSLATE_NOOP("CaptionNotes", "1 或 0")},
    {"peck-drill", "返回平面",
     QT_TRANSLATE_NOOP(
         "CaptionNotes",
         "98：每孔加工完回到起始平面（安全高度）；99：回到 R 平面，孔与孔之间在 R 平面移动"),
     QT_TRANSLATE_NOOP("CaptionNotes", "98 或 99")},
    {"peck-drill", "R平面",
     QT_TRANSLATE_NOOP("CaptionNotes",
                       "R 平面在工件顶面 Z0 之上的高度，刀具快速下到这里再开始进给"),
     QT_TRANSLATE_NOOP("CaptionNotes", "例如 3")},
    {"peck-drill", "每次啄深",
     QT_TRANSLATE_NOOP("CaptionNotes", "每次啄钻钻进的深度（Q），大于 0、不大于孔深"),
     QT_TRANSLATE_NOOP("CaptionNotes", "例如 3")},
    {"peck-drill", "啄钻方式",
     QT_TRANSLATE_NOOP(
         "CaptionNotes",
         "83：每次啄钻后退回 R 平面排屑（G83，深孔）；73：每次只退一小段断屑（G73，高速）"),
     QT_TRANSLATE_NOOP("CaptionNotes", "83 或 73")},
    {"tap", "返回平面",
     QT_TRANSLATE_NOOP(
         "CaptionNotes",
         "98：每孔加工完回到起始平面（安全高度）；99：回到 R 平面，孔与孔之间在 R 平面移动"),
     QT_TRANSLATE_NOOP("CaptionNotes", "98 或 99")},
    {"tap", "R平面",
     QT_TRANSLATE_NOOP("CaptionNotes",
                       "R 平面在工件顶面 Z0 之上的高度，刀具快速下到这里再开始进给"),
     QT_TRANSLATE_NOOP("CaptionNotes", "例如 3")},
    {"tap", "旋向",
     QT_TRANSLATE_NOOP("CaptionNotes",
                       "84：右旋丝锥（G84）；74：左旋丝锥（G74）。刚性攻丝，程序先写 M29"),
     QT_TRANSLATE_NOOP("CaptionNotes", "84 或 74")},
    {"tap", "螺距",
     QT_TRANSLATE_NOOP("CaptionNotes", "丝锥的螺距 mm；进给由机床按 螺距 × 转速 算出，不用另填"),
     QT_TRANSLATE_NOOP("CaptionNotes", "例如 1.25")},
    {"ream", "返回平面",
     QT_TRANSLATE_NOOP(
         "CaptionNotes",
         "98：每孔加工完回到起始平面（安全高度）；99：回到 R 平面，孔与孔之间在 R 平面移动"),
     QT_TRANSLATE_NOOP("CaptionNotes", "98 或 99")},
    {"ream", "R平面",
     QT_TRANSLATE_NOOP("CaptionNotes",
                       "R 平面在工件顶面 Z0 之上的高度，刀具快速下到这里再开始进给"),
     QT_TRANSLATE_NOOP("CaptionNotes", "例如 3")},
    {"bore", "镗孔方式",
     QT_TRANSLATE_NOOP("CaptionNotes",
                       "76：精镗，孔底主轴定向停止、刀尖让开 Q "
                       "后快速退出，不划伤孔壁（G76）；86：孔底主轴停止后快速退出（G86）；89：孔底"
                       "暂停后进给退出（G89）"),
     QT_TRANSLATE_NOOP("CaptionNotes", "76、86 或 89")},
    {"bore", "退刀量",
     QT_TRANSLATE_NOOP("CaptionNotes",
                       "G76 在孔底刀尖离开孔壁的距离（Q），单位 mm，大于 "
                       "0；让开的方向由机床参数定，装刀时刀尖要朝向与让开方向相反的一侧"),
     QT_TRANSLATE_NOOP("CaptionNotes", "例如 0.2")},
    {"bore", "暂停",
     QT_TRANSLATE_NOOP("CaptionNotes",
                       "孔底暂停的时间，单位毫秒（P），G76 和 G89 用，例如 500 就是 0.5 秒"),
     QT_TRANSLATE_NOOP("CaptionNotes", "毫秒")},
    {"bore", "返回平面",
     QT_TRANSLATE_NOOP(
         "CaptionNotes",
         "98：每孔加工完回到起始平面（安全高度）；99：回到 R 平面，孔与孔之间在 R 平面移动"),
     QT_TRANSLATE_NOOP("CaptionNotes", "98 或 99")},
    {"bore", "R平面",
     QT_TRANSLATE_NOOP("CaptionNotes",
                       "R 平面在工件顶面 Z0 之上的高度，刀具快速下到这里再开始进给"),
     QT_TRANSLATE_NOOP("CaptionNotes", "例如 3")},
    {"chamfer", "倒角直径",
     QT_TRANSLATE_NOOP("CaptionNotes",
                       "孔口倒角在工件顶面的直径；机床按刀尖角算出刀尖要下到的深度"),
     QT_TRANSLATE_NOOP("CaptionNotes", "例如 10")},
    {"chamfer", "刀尖角",
     QT_TRANSLATE_NOOP("CaptionNotes", "倒角刀（或点钻、锪钻）的刀尖全角，例如 90"),
     QT_TRANSLATE_NOOP("CaptionNotes", "例如 90")},
    {"chamfer", "刀具直径", QT_TRANSLATE_NOOP("CaptionNotes", "倒角刀的直径；倒角直径不能大于它"),
     QT_TRANSLATE_NOOP("CaptionNotes", "例如 16")},
    {"chamfer", "暂停",
     QT_TRANSLATE_NOOP("CaptionNotes", "刀尖到底后暂停的时间，单位毫秒（G82 P），让锥面光整"),
     QT_TRANSLATE_NOOP("CaptionNotes", "毫秒")},
    {"chamfer", "返回平面",
     QT_TRANSLATE_NOOP(
         "CaptionNotes",
         "98：每孔加工完回到起始平面（安全高度）；99：回到 R 平面，孔与孔之间在 R 平面移动"),
     QT_TRANSLATE_NOOP("CaptionNotes", "98 或 99")},
    {"chamfer", "R平面",
     QT_TRANSLATE_NOOP("CaptionNotes",
                       "R 平面在工件顶面 Z0 之上的高度，刀具快速下到这里再开始进给"),
     QT_TRANSLATE_NOOP("CaptionNotes", "例如 3")},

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
