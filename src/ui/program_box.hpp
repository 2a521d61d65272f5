#pragma once

#include <string_view>

class QPlainTextEdit;

namespace tesmara::ui {

// A program in a multi-line box, for the operator to read and to pick
// lines in. Programs of a hundred thousand holes run to 800,000 lines, and
// a text block per line costs the box seconds and hundreds of MB; past
// kLinesAlone lines the lines go several to a block, joined by line
// separators, which the box shows and copies as line breaks. Such a
// program's text is laid into the box beside the window: the box stays
// empty and takes no typing until it is there.
inline constexpr int kLinesAlone = 20000;
void showProgramText(QPlainTextEdit* box, std::string_view program);

// Waits until the box shows the program last given to it; whoever reads the
// box's text calls this first.
void settleProgramText(QPlainTextEdit* box);

// The line (1-based) at a position in the box.
int lineAtPosition(const QPlainTextEdit* box, int position);

// Selects lines `first` to `last` (1-based) of `box` and scrolls to them.
void selectLines(QPlainTextEdit* box, int first, int last);

}  // namespace tesmara::ui
