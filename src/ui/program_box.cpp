#include "ui/program_box.hpp"

#include <QFutureWatcher>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPromise>
#include <QTextBlock>
#include <algorithm>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "ui/background_work.hpp"

namespace tesmara::ui {

namespace {

constexpr char kLinesPerBlock[] = "tesmaraLinesPerBlock";
constexpr char kPendingName[] = "tesmaraPendingProgram";
// Each block costs the box several microseconds to take in, its lines
// nothing much: 64 to a block fill a 100,000-hole program's box several
// times faster than 16, and a block still lays out at once.
constexpr int kGroupedLines = 64;

// A document built beside the window, deleted on the window's thread when
// nobody takes it (the box was given another program, or closed).
struct BuiltDocument {
    QTextDocument* document = nullptr;
    ~BuiltDocument() {
        if (document != nullptr) {
            document->deleteLater();
        }
    }
};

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

qsizetype lineCount(std::string_view program) {
    return std::count(program.begin(), program.end(), '\n') + 1;
}

// The program as the box holds it: `group` lines to a text block.
QString textFor(std::string_view program, int group) {
    QString text = QString::fromUtf8(program.data(), static_cast<qsizetype>(program.size()));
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
    return text;
}

// Building the document of a long program takes the box tens of
// milliseconds, so it is built on a thread of its own and takes the box's
// place when ready; the box takes no typing meanwhile.
class PendingProgram : public QObject {
public:
    PendingProgram(QPlainTextEdit* box, std::string program, int group)
        : QObject(box), m_box(box), m_readOnly(box->isReadOnly()) {
        setObjectName(kPendingName);
        box->setReadOnly(true);
        connect(&m_watcher, &QFutureWatcherBase::finished, this, &PendingProgram::settle);
        auto promise = std::make_shared<QPromise<std::shared_ptr<BuiltDocument>>>();
        m_watcher.setFuture(promise->future());
        builders()->start([promise, program = std::move(program), group, gui = box->thread()] {
            promise->start();
            auto built = std::make_shared<BuiltDocument>();
            try {
                built->document = new QTextDocument;
                built->document->setUndoRedoEnabled(false);
                built->document->setPlainText(textFor(program, group));
            } catch (const std::bad_alloc&) {
                delete std::exchange(built->document, nullptr);
            }
            if (built->document != nullptr) {
                built->document->moveToThread(gui);
            }
            promise->addResult(std::move(built));
            promise->finish();
        });
    }
    // Gives the box back as it was, for another program; a closed box takes
    // its children with it and is not touched.
    void withdraw() {
        if (!m_settled) {
            m_box->setReadOnly(m_readOnly);
        }
        delete this;
    }

    // Shows the document, waiting for it if need be; the box is left
    // empty when memory ran out.
    void settle() {
        if (m_settled) {
            return;
        }
        m_settled = true;
        m_box->setReadOnly(m_readOnly);
        m_watcher.waitForFinished();
        QTextDocument* document = std::exchange(m_watcher.future().result()->document, nullptr);
        if (document != nullptr) {
            // The box deletes the document it made itself; one of ours it leaves.
            const QPointer<QTextDocument> old = m_box->document();
            document->setDefaultFont(m_box->font());
            document->setDocumentLayout(new QPlainTextDocumentLayout(document));
            document->setUndoRedoEnabled(old->isUndoRedoEnabled());
            document->setParent(m_box);
            m_box->setDocument(document);
            if (old != nullptr && old->parent() == m_box) {
                old->deleteLater();
            }
        }
        deleteLater();
    }

private:
    // The shared pool may be busy with checks and drawings for seconds.
    static QThreadPool* builders() {
        static OwnThread builder;
        return builder.pool();
    }

    QPlainTextEdit* m_box;
    bool m_readOnly;
    bool m_settled = false;
    QFutureWatcher<std::shared_ptr<BuiltDocument>> m_watcher;
};

// Found by name: the class has no meta-object of its own to cast by.
std::vector<PendingProgram*> pendingPrograms(const QPlainTextEdit* box) {
    std::vector<PendingProgram*> found;
    for (QObject* child :
         box->findChildren<QObject*>(QLatin1String(kPendingName), Qt::FindDirectChildrenOnly)) {
        found.push_back(static_cast<PendingProgram*>(child));
    }
    return found;
}

}  // namespace

void showProgramText(QPlainTextEdit* box, std::string_view program) {
    for (PendingProgram* pending : pendingPrograms(box)) {
        pending->withdraw();
    }
    const int group = lineCount(program) > kLinesAlone ? kGroupedLines : 1;
    box->setProperty(kLinesPerBlock, group);
    if (group == 1) {
        box->setPlainText(textFor(program, group));
        return;
    }
    box->clear();
    new PendingProgram(box, std::string(program), group);
}

void settleProgramText(QPlainTextEdit* box) {
    for (PendingProgram* pending : pendingPrograms(box)) {
        pending->settle();
    }
}

int lineAtPosition(const QPlainTextEdit* box, int position) {
    const QTextBlock block = box->document()->findBlock(position);
    const QString before = block.text().left(position - block.position());
    return block.blockNumber() * linesPerBlock(box) +
           static_cast<int>(before.count(QChar::LineSeparator)) + 1;
}

void selectLines(QPlainTextEdit* box, int first, int last) {
    settleProgramText(box);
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
