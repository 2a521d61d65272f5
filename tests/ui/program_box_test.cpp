// The output box with programs of every length: the text reads back as
// shown, and each line is found and selected where it is, also when a long
// program's lines share text blocks.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTextDocumentFragment>
#include <string>

#include "ui/program_box.hpp"

namespace tesmara::ui {
namespace {

std::string lineText(int line) {
    return "N" + std::to_string(line) + " X" + std::to_string(line * 7) + ".5";
}

TEST(ProgramBox, EveryLineIsFoundAndSelectedWhateverTheLength) {
    QPlainTextEdit box;  // one box: a short program after a long one is shown line by line again
    for (const int lines : {kLinesAlone + 37, kLinesAlone, 3}) {
        std::string program;
        QString shown;
        for (int line = 1; line <= lines; ++line) {
            program += lineText(line) + "\r\n";
            shown += QString::fromStdString(lineText(line)) + QLatin1Char('\n');
        }
        showProgramText(&box, program);
        EXPECT_EQ(box.toPlainText(), shown) << lines;
        if (lines > kLinesAlone) {
            EXPECT_LT(box.document()->blockCount(), lines / 10) << "lines share blocks";
        }
        for (const int line : {1, 2, 15, 16, 17, 33, 64, 65, lines / 2, lines - 1, lines}) {
            if (line > lines) {
                continue;
            }
            selectLines(&box, line, line);
            const QTextCursor cursor = box.textCursor();
            EXPECT_EQ(cursor.selectedText().toStdString(), lineText(line)) << lines << ":" << line;
            EXPECT_EQ(lineAtPosition(&box, cursor.selectionStart()), line) << lines;
            if (line < lines) {
                selectLines(&box, line, line + 1);
                EXPECT_EQ(box.textCursor().selection().toPlainText().toStdString(),
                          lineText(line) + "\n" + lineText(line + 1))
                    << lines << ":" << line;
            }
        }
        const QString before = box.textCursor().selectedText();
        selectLines(&box, lines + 2, lines + 2);
        EXPECT_EQ(box.textCursor().selectedText(), before) << "a line past the end selects nothing";
    }
}

}  // namespace
}  // namespace tesmara::ui
