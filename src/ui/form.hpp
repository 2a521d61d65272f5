#pragma once

#include <QSize>
#include <QString>
#include <span>
#include <string_view>

#include "operations/operation.hpp"

class QApplication;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace tesmara::ui {

inline QString qtText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A font list that shows Chinese on Windows and on Linux.
void applyAppearance(QApplication& app);

// The widest number a field must show whole.
inline constexpr char kWidestNumber[] = "-1234.5678";

// Creates the widgets of a form table in `window`, each named after its
// control, at the table's place (inside its group box where it has one).
// A text box narrower than kWidestNumber widens, and what lies to its right
// on the same rows moves along (its group box grows); a label whose caption
// does not fit grows to the right into free space; a button grows to its
// caption, moving the buttons beside it. Returns how much wider than the
// table's places the form has become.
int buildForm(QWidget* window, std::span<const Control> controls);

// The width a text box needs to show kWidestNumber whole.
int wantedFieldWidth(const QLineEdit* edit);
// A text box in a layout never narrower than that.
void fitNumbers(QLineEdit* edit);

// Enter presses the focused button and Tab leaves a text box, in every button
// and text box `window` holds now.
void useDesktopKeys(QWidget* window);
// Esc closes `window`, as it would a dialog.
void closeOnEscape(QWidget* window);

// A title bar of about 30 px and the resize edges, as a shop PC's desktop
// puts them around a window.
inline constexpr QSize kUsualWindowFrame{16, 39};

// The title bar and edges the window system puts around `window`; before it
// has framed the window with a title bar, kUsualWindowFrame.
QSize windowFrame(const QWidget* window);

// The size a window may take on its screen with its frame: the screen's
// free area (without the taskbar) less the frame.
QSize roomOnScreen(const QWidget* window);

// Raises an open window, restoring it when it was minimised.
void bringToFront(QWidget* window);

}  // namespace tesmara::ui
