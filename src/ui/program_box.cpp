#include "ui/program_box.hpp"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <algorithm>

namespace tesmara::ui {

namespace {

constexpr char kLinesPerBlock[] = "tesmaraLinesPerBlock";
// Each block costs the box several microseconds to take in, its lines
// nothing much: 64 to a block fill a 100,000-hole program's box several
// times faster than 16, and a block still lays out at once.
constexpr int kGroupedLines = 64;

int linesPerBlock(const QPlainTextEdit* box) {
    return std::max(1, box->property(kLinesPerBlock).toInt());
}

// Where line `line` (1-based) starts in the box, or -1 past its end.
int lineStart(const QPlainTextEdit* box, int line) {
    const int group = linesPerBlock(box);
    const QTextBlock block = box->document()->findBlockByNumber((line - 1) / group);
    if (line < 1 || !block.isValid()) {
        return -1;
    }
    const QString text = block.text();
    qsizetype at = 0;
    for (int inner = (line - 1) % group; inner > 0; --inner) {
        at = text.indexOf(QChar::LineSeparator, at);
        if (at < 0) {
            return -1;
        }
        ++at;
    }
    return block.position() + static_cast<int>(at);
}

int lineEnd(const QPlainTextEdit* box, int start) {
    const QTextBlock block = box->document()->findBlock(start);
    const qsizetype end = block.text().indexOf(QChar::LineSeparator, start - block.position());
    return end < 0 ? block.position() + block.length() - 1
                   : block.position() + static_cast<int>(end);
}

}  // namespace

void showProgramText(QPlainTextEdit* box, std::string_view program) {
    QString text = QString::fromUtf8(program.data(), static_cast<qsizetype>(program.size()));
    const qsizetype lines = text.count(QLatin1Char('\n')) + 1;
    const int group = lines > kLinesAlone ? kGroupedLines : 1;
    if (group > 1) {
        // A carriage return would end a block of its own.
        text.remove(QLatin1Char('\r'));
        qsizetype line = 0;
        for (QChar& c : text) {
            if (c == QLatin1Char('\n') && ++line % group != 0) {
                c = QChar::LineSeparator;
            }
        }
    }
    box->setProperty(kLinesPerBlock, group);
    box->setPlainText(text);
}

int lineAtPosition(const QPlainTextEdit* box, int position) {
    const QTextBlock block = box->document()->findBlock(position);
    const QString before = block.text().left(position - block.position());
    return block.blockNumber() * linesPerBlock(box) +
           static_cast<int>(before.count(QChar::LineSeparator)) + 1;
}

void selectLines(QPlainTextEdit* box, int first, int last) {
    const int from = lineStart(box, first);
    const int to = lineStart(box, last);
    if (from < 0 || to < 0) {
        return;
    }
    QTextCursor cursor(box->document());
    cursor.setPosition(from);
    cursor.setPosition(lineEnd(box, to), QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
    box->ensureCursorVisible();
}

}  // namespace tesmara::ui
