// The output box with programs of every length: the text reads back as
// shown, and each line is found and selected where it is, also when a long
// program's lines share text blocks.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTextDocumentFragment>
#include <QThread>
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
        settleProgramText(&box);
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

std::string longProgram(const std::string& first) {
    std::string program = first + "\r\n";
    for (int line = 2; line <= kLinesAlone + 1; ++line) {
        program += lineText(line) + "\r\n";
    }
    return program;
}

// A long program reaches the box through the event loop; until then the box
// takes no typing, and a newer program or a closed box drops the older one.
TEST(ProgramBox, ALongProgramArrivesByItselfAndOnlyTheLastOne) {
    QPlainTextEdit box;
    showProgramText(&box, longProgram("O1"));
    showProgramText(&box, longProgram("O2"));
    EXPECT_TRUE(box.isReadOnly()) << "nothing typed into a box about to be filled";
    QElapsedTimer waited;
    waited.start();
    while (box.document()->isEmpty() && waited.elapsed() < 10000) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    ASSERT_FALSE(box.document()->isEmpty()) << "the program arrives without being asked for";
    EXPECT_TRUE(box.toPlainText().startsWith(QStringLiteral("O2\n"))) << "the newer program";
    EXPECT_FALSE(box.isReadOnly());
    EXPECT_TRUE(box.document()->isUndoRedoEnabled()) << "the operator's edits can be undone";
    QCoreApplication::processEvents();  // the older document, dropped, goes quietly

    {
        QPlainTextEdit closed;
        showProgramText(&closed, longProgram("O3"));
    }
    QThread::msleep(200);
    QCoreApplication::processEvents();
}

}  // namespace
}  // namespace tesmara::ui
