#include "ui/form.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <map>

namespace tesmara::ui {

namespace {

constexpr int kGap = 2;

QWidget* createWidget(const Control& control, QWidget* parent) {
    const QString caption = qtText(control.caption);
    switch (control.kind) {
        case ControlKind::Label:
            return new QLabel(caption, parent);
        case ControlKind::EditBox:
            return new QLineEdit(parent);
        case ControlKind::OutputBox: {
            auto* box = new QPlainTextEdit(parent);
            box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            return box;
        }
        case ControlKind::Button:
            return new QPushButton(caption, parent);
        case ControlKind::CheckBox:
            return new QCheckBox(caption, parent);
        case ControlKind::GroupBox:
            return new QGroupBox(caption, parent);
        case ControlKind::SaveDialog:
            break;  // the save dialog is shown by askOutputPath, not placed
    }
    return nullptr;
}

bool sameRows(const QRect& a, const QRect& b) {
    return a.top() <= b.bottom() && a.bottom() >= b.top();
}

// The right edge a label may grow to: the nearest sibling to its right on
// the same rows, or the edge of its parent.
int freeRightEdge(const QWidget* label) {
    const QRect own = label->geometry();
    int edge = label->parentWidget()->width();
    for (const QObject* object : label->parentWidget()->children()) {
        const auto* sibling = qobject_cast<const QWidget*>(object);
        if (sibling == nullptr || sibling == label || sibling->isWindow()) {
            continue;
        }
        const QRect other = sibling->geometry();
        if (sameRows(other, own) && other.left() >= own.right() - kGap) {
            edge = std::min(edge, other.left() - kGap);
        }
    }
    return edge;
}

void growLabelToFit(QLabel* label) {
    const int wanted = label->sizeHint().width();
    if (wanted <= label->width()) {
        return;
    }
    const int room = freeRightEdge(label) - label->x();
    label->resize(std::max(label->width(), std::min(wanted, room)), label->height());
}

// A caption too long for its button widens the button, at the font every
// other caption has. Buttons in one column (one left edge) widen together,
// so a grid of launchers stays a grid, and the columns to the right on the
// same rows move along.
void widenButtonsToFit(const QList<QPushButton*>& buttons) {
    constexpr int kPadding = 8;
    std::map<std::pair<const QWidget*, int>, int> growth;  // by parent and left edge
    for (const QPushButton* b : buttons) {
        const int wanted = b->fontMetrics().horizontalAdvance(b->text()) + kPadding;
        int& column = growth[{b->parentWidget(), b->x()}];
        column = std::max(column, wanted - b->width());
    }
    std::vector<std::pair<QPushButton*, QRect>> placed;
    for (QPushButton* b : buttons) {
        QRect place = b->geometry();
        for (const QPushButton* other : buttons) {
            const bool leftOf = other->parentWidget() == b->parentWidget() &&
                                other->geometry().right() - kGap <= b->x() &&
                                sameRows(other->geometry(), b->geometry());
            const int columnGrowth = growth[{other->parentWidget(), other->x()}];
            // Counted once per column: only the column's top button on these rows.
            if (leftOf && columnGrowth > 0 && other->y() == b->y()) {
                place.translate(columnGrowth, 0);
            }
        }
        place.setWidth(place.width() + std::max(0, growth[{b->parentWidget(), b->x()}]));
        placed.emplace_back(b, place);
    }
    for (const auto& [b, place] : placed) {
        b->setGeometry(place);
    }
}

}  // namespace

// The style's frame, QLineEdit's margin of 2 px each side and the cursor.
int wantedFieldWidth(const QLineEdit* edit) {
    constexpr int kTextMargins = 2 * 2 + 1;
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    const QMargins margins = edit->textMargins();
    const int text = edit->fontMetrics().horizontalAdvance(QString::fromLatin1(kWidestNumber)) +
                     kTextMargins + margins.left() + margins.right();
    return edit->style()
        ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(text, edit->height()), edit)
        .width();
}

namespace {

struct Moved {
    QWidget* widget;
    QRect from;
    int growth;
    int shift = 0;
};

// Widens the children of `container` by `growth` and pushes every child that
// lies to the right of a widened one on the same rows along, so positions keep
// their order. Returns how much wider than `width` the container must be to
// hold them.
int pushRight(QWidget* container, const std::map<QWidget*, int>& growth, int width) {
    std::vector<Moved> moved;
    for (QObject* object : container->children()) {
        auto* w = qobject_cast<QWidget*>(object);
        if (w != nullptr && !w->isWindow()) {
            const auto it = growth.find(w);
            moved.push_back({w, w->geometry(), it != growth.end() ? it->second : 0});
        }
    }
    std::stable_sort(moved.begin(), moved.end(),
                     [](const Moved& a, const Moved& b) { return a.from.left() < b.from.left(); });
    int reach = 0;
    for (std::size_t i = 0; i < moved.size(); ++i) {
        Moved& m = moved[i];
        for (std::size_t j = 0; j < i; ++j) {
            const Moved& left = moved[j];
            if (left.from.right() - kGap <= m.from.left() && sameRows(left.from, m.from)) {
                m.shift = std::max(m.shift, left.shift + left.growth);
            }
        }
        if (m.shift == 0 && m.growth == 0) {
            continue;
        }
        const QRect to = m.from.translated(m.shift, 0).adjusted(0, 0, m.growth, 0);
        m.widget->setGeometry(to);
        // What was inside stays inside, with the room it had to the edge (a little at most).
        const int room = std::clamp(width - m.from.right() - 1, 0, 4 * kGap);
        reach = std::max(reach, to.right() + 1 + room - width);
    }
    return reach;
}

// Fields first inside their group boxes, then the boxes and the window's own
// fields in the window.
int widenFieldsToFit(QWidget* window) {
    std::map<QWidget*, int> inWindow;
    std::map<QWidget*, std::map<QWidget*, int>> inBoxes;
    for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
        const int growth = wantedFieldWidth(edit) - edit->width();
        if (growth <= 0) {
            continue;
        }
        if (edit->parentWidget() == window) {
            inWindow[edit] = growth;
        } else {
            inBoxes[edit->parentWidget()][edit] = growth;
        }
    }
    for (const auto& [box, fields] : inBoxes) {
        const int growth = pushRight(box, fields, box->width());
        if (growth > 0) {
            inWindow[box] = growth;
        }
    }
    // The window's own size is not set yet: what the form covers counts.
    return pushRight(window, inWindow, window->childrenRect().right() + 1);
}

}  // namespace

void applyAppearance(QApplication& app) {
    QFont font = app.font();
    font.setFamilies({QStringLiteral("Microsoft YaHei"), QStringLiteral("SimSun"),
                      QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(12);
    app.setFont(font);
}

int buildForm(QWidget* window, std::span<const Control> controls) {
    // Group boxes first, so that a control can be put in one listed after it.
    std::vector<const Control*> ordered;
    for (const Control& c : controls) {
        ordered.push_back(&c);
    }
    std::stable_partition(ordered.begin(), ordered.end(),
                          [](const Control* c) { return c->kind == ControlKind::GroupBox; });
    for (const Control* c : ordered) {
        QWidget* parent = window;
        if (!c->parent.empty()) {
            parent = window->findChild<QGroupBox*>(qtText(c->parent));
        }
        QWidget* widget = createWidget(*c, parent);
        if (widget == nullptr) {
            continue;
        }
        widget->setObjectName(qtText(c->name));
        widget->setGeometry(c->rect.x, c->rect.y, c->rect.width, c->rect.height);
    }
    const int wider = widenFieldsToFit(window);
    for (QLabel* label : window->findChildren<QLabel*>()) {
        growLabelToFit(label);
    }
    widenButtonsToFit(window->findChildren<QPushButton*>());
    return wider;
}

void fitNumbers(QLineEdit* edit) {
    edit->setMinimumWidth(std::max(edit->minimumWidth(), wantedFieldWidth(edit)));
}

void useDesktopKeys(QWidget* window) {
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        button->setAutoDefault(true);
    }
    for (QPlainTextEdit* box : window->findChildren<QPlainTextEdit*>()) {
        box->setTabChangesFocus(true);
    }
}

void closeOnEscape(QWidget* window) {
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
}

QSize windowFrame(const QWidget* window) {
    // Without a title bar the window is not framed yet (or by no desktop we
    // know of): the usual frame keeps it wholly on the screen once it is.
    constexpr int kLeastTitleBar = 12;
    const QSize frame = window->frameGeometry().size() - window->size();
    return frame.height() >= kLeastTitleBar ? frame : kUsualWindowFrame;
}

QSize roomOnScreen(const QWidget* window) {
    const QScreen* screen = window->screen();
    if (screen == nullptr) {
        return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    }
    return (screen->availableGeometry().size() - windowFrame(window)).expandedTo({0, 0});
}

void bringToFront(QWidget* window) {
    if (window->isMinimized()) {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace tesmara::ui
