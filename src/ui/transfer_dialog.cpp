/*
 * Sends a program to the machine's serial port, or receives one into a file, while the window
 * shows progress. Send first checks the program and asks before sending one with errors; receive
 * writes the file and then checks it. The line work runs on a single-thread pool. That work shares
 * only m_watch with the window: cancel and pause flags going one way, and counters, flags and log
 * text coming back. A 200 ms timer polls these in refresh. finish takes the worker's End (ok flag,
 * message, check report), shows it and turns Cancel into Close. While m_running is set, closing
 * the window asks first and then cancels the transfer instead.
 */
#include "ui/transfer_dialog.hpp"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>
#include <sstream>
#include <variant>

#include "app/session.hpp"
#include "check/report.hpp"
#include "check/text/messages.hpp"
#include "files/file_write.hpp"
#include "files/system_reasons.hpp"
#include "files/system_text.hpp"
#include "link/link_text.hpp"
#include "ui/background_work.hpp"
#include "ui/form.hpp"
#include "ui/prompts.hpp"

namespace tesmara::ui {

namespace {

constexpr int kRefreshMs = 200;
// The errors a question before sending names; the rest are counted.
constexpr int kErrorsNamed = 3;
// The log keeps the end of a long program.
constexpr int kLogLines = 5000;
// How long the line must be held before the window says the control holds it.
constexpr qint64 kHeldMs = 1000;

// Uses the dialog's translation context so these free texts share its translations.
QString windowText(const char* text) {
    return QCoreApplication::translate("tesmara::ui::TransferDialog", text);
}

// The errors of a check, as the question before sending names them.
struct CheckErrors {
    int count = 0;
    std::string named;
};

CheckErrors checkErrors(std::string_view program, const check::CheckOptions& options) {
    const check::CheckResult result = check::checkProgram(program, options);
    CheckErrors errors;
    for (const check::Diagnostic& d : result.diagnostics) {
        if (d.severity != check::Severity::Error) {
            continue;
        }
        // Every error is counted, but only the first three are named: with 5 errors, 3 are listed
        // and the question adds "……共 5 个错误".
        if (++errors.count <= kErrorsNamed) {
            errors.named += check::whereText(d, Language::Chinese) + "：" +
                            check::renderMessage(d, Language::Chinese) + "\n";
        }
    }
    return errors;
}

// Characters a second at the line's speed: a start bit, the data, the parity and the stops.
double lineRate(const link::LinkSettings& s) {
    // 9600 baud with 8 data bits, no parity and 1 stop bit is 10 bits a character, so 960
    // characters a second; with 7 data bits, even parity and 2 stop bits it is 11 bits.
    const int bits = 1 + s.dataBits + (s.parity == link::Parity::None ? 0 : 1) + s.stopBits;
    return static_cast<double>(s.baud) / bits;
}

std::string number(std::uint64_t n) {
    return std::to_string(n);
}

}  // namespace

TransferDialog::TransferDialog(QWidget* owner, Prompts& prompts, const link::LinkSettings& settings,
                               const QString& title)
    : QWidget(owner, Qt::Window),
      m_prompts(prompts),
      m_settings(settings),
      m_watch(std::make_shared<link::TransferWatch>()) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    m_what = new QLabel(this);
    m_what->setWordWrap(true);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("进度"));
    m_progress = new QLabel(this);
    m_progress->setObjectName(QStringLiteral("进度说明"));
    m_log = new QPlainTextEdit(this);
    m_log->setObjectName(QStringLiteral("传送记录"));
    m_log->setReadOnly(true);
    m_log->setMaximumBlockCount(kLogLines);
    m_log->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_log->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_end = new QLabel(this);
    m_end->setObjectName(QStringLiteral("结果"));
    m_end->setWordWrap(true);
    m_end->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pause = new QPushButton(tr("暂停"), this);
    m_pause->setObjectName(QStringLiteral("按钮_暂停"));
    m_stop = new QPushButton(tr("取消"), this);
    m_stop->setObjectName(QStringLiteral("按钮_取消"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pause);
    buttons->addWidget(m_stop);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_what);
    layout->addWidget(m_bar);
    layout->addWidget(m_progress);
    layout->addWidget(m_log, 1);
    layout->addWidget(m_end);
    layout->addLayout(buttons);
    connect(m_pause, &QPushButton::clicked, this, &TransferDialog::onPause);
    connect(m_stop, &QPushButton::clicked, this, &TransferDialog::onStop);
    m_timer = new QTimer(this);
    m_timer->setInterval(kRefreshMs);
    connect(m_timer, &QTimer::timeout, this, &TransferDialog::refresh);
    // The line's own thread: a long send must not hold a thread the previews share.
    m_line = new QThreadPool(this);
    m_line->setMaxThreadCount(1);
    resize(640, 480);
    useDesktopKeys(this);
}

// The line's thread has ended by now: a close waits for its cancel to be taken.
TransferDialog::~TransferDialog() {
    // Setting cancel lets a send or receive in progress return, so waitForDone does not hang on a
    // line that is still waiting for data.
    m_watch->cancel = true;
    m_line->waitForDone();
}

bool TransferDialog::hasPort(QWidget* owner, Prompts& prompts, const link::LinkSettings& settings) {
    // Any port name counts here; whether it opens is found out on the line thread.
    if (!settings.port.empty()) {
        return true;
    }
    prompts.tell(owner, errorCaption(),
                 windowText("还没有设置串口：请在“机床参数…”的“串口通讯”里填写串口和通讯参数。"));
    return false;
}

TransferDialog* TransferDialog::send(QWidget* owner, Prompts& prompts,
                                     const link::LinkSettings& settings,
                                     check::CheckOptions options, const QString& name,
                                     std::string program) {
    if (!hasPort(owner, prompts, settings)) {
        return nullptr;
    }
    // The dialog deletes itself when closed, so the returned pointer is good only until then.
    auto* dialog = new TransferDialog(owner, prompts, settings, tr("发送到机床"));
    dialog->m_name = name;
    dialog->m_what->setText(
        tr("%1 → 串口 %2（%3）")
            .arg(name, qtText(settings.port), QString::fromStdString(link::lineSummary(settings))));
    dialog->show();
    dialog->checkThenSend(std::move(options), std::move(program));
    return dialog;
}

TransferDialog* TransferDialog::receive(QWidget* owner, Prompts& prompts,
                                        const link::LinkSettings& settings,
                                        check::CheckOptions options,
                                        const std::filesystem::path& target,
                                        const link::ReceiveLimits& limits) {
    if (!hasPort(owner, prompts, settings)) {
        return nullptr;
    }
    auto* dialog = new TransferDialog(owner, prompts, settings, tr("从机床接收"));
    // Receive has no pause, and refresh shows different text when m_sending is false.
    dialog->m_sending = false;
    dialog->m_name = QString::fromStdString(pathText(target));
    dialog->m_what->setText(tr("串口 %1（%2）→ %3")
                                .arg(qtText(settings.port),
                                     QString::fromStdString(link::lineSummary(settings)),
                                     dialog->m_name));
    dialog->m_pause->hide();
    dialog->show();
    dialog->startReceive(std::move(options), target, limits);
    return dialog;
}

void TransferDialog::checkThenSend(check::CheckOptions options, std::string program) {
    // Set during the check, so closing the window already asks and cancels.
    m_running = true;
    m_pause->setEnabled(false);
    // A 0..0 range makes the bar a busy indicator until the size is known.
    m_bar->setRange(0, 0);
    m_progress->setText(tr("正在检查程序…"));
    // Both the check job and its completion need the program; sharing one string avoids holding
    // two copies.
    auto shared = std::make_shared<const std::string>(std::move(program));
    runInBackground<CheckErrors>(
        this, [shared, options] { return checkErrors(*shared, options); },
        [this, shared](CheckErrors errors) {
            // Cancel is only seen after the check has finished; the program is then not sent.
            if (m_watch->cancel) {
                finish({false, windowText("已取消，没有发送。").toStdString(), {}});
                return;
            }
            if (errors.count > 0) {
                const QString more = errors.count > kErrorsNamed
                                         ? tr("……共 %1 个错误\n").arg(errors.count)
                                         : QString();
                if (!m_prompts.askYesNo(
                        this, confirmCaption(),
                        tr("%1 检查出错误：\n%2%3\n仍然发送到机床吗？")
                            .arg(m_name, QString::fromStdString(errors.named), more))) {
                    finish({false, windowText("程序有错误，没有发送。").toStdString(), {}});
                    return;
                }
            }
            // Runs on the UI thread after the answer, so the send is queued on the same single
            // line thread.
            startSend(*shared);
        },
        m_line);
}

void TransferDialog::begin() {
    m_running = true;
    m_clock.start();
    m_timer->start();
}

void TransferDialog::startSend(std::string program) {
    {
        std::istringstream in(program);
        // The framed size is worked out once, up front, so progress can be shown against a known
        // total.
        m_total = link::framedSize(in, m_settings);
    }
    // The bar counts tenths of a percent, from 0 to 1000.
    m_bar->setRange(0, 1000);
    m_bar->setValue(0);
    m_pause->setEnabled(true);
    begin();
    // Shows the first text at once instead of after the first 200 ms.
    refresh();
    runInBackground<End>(
        this,
        [watch = m_watch, settings = m_settings, name = m_name.toStdString(),
         program = std::move(program)]() -> End {
            auto opened = link::openSerialPort(settings);
            if (const auto* failure = std::get_if<link::PortFailure>(&opened)) {
                return {false, link::portFailureText(*failure, settings, Language::Chinese), {}};
            }
            link::WatchedPort port(*std::get<std::unique_ptr<link::SerialPort>>(opened), *watch);
            // From here on, refresh stops showing "opening port" and shows counts.
            watch->opened = true;
            std::istringstream in(program);
            const link::TransferResult r =
                link::sendProgram(port, in, settings, 1, watch->report(), watch->cancel);
            // Any outcome but Done, cancel included, becomes the failure text with the file named.
            if (r.outcome != link::Outcome::Done) {
                link::TransferAsked asked;
                asked.file = name;
                return {false, link::transferText(r, settings, asked, Language::Chinese), {}};
            }
            return {
                true,
                link::linkText(link::LinkText::Sent, Language::Chinese,
                               {number(r.progress.block), number(r.progress.bytes), settings.port}),
                {}};
        },
        [this](End end) { finish(end); }, m_line);
}

// What arrives is saved whole or not at all, then checked as the preview would.
void TransferDialog::startReceive(check::CheckOptions options, std::filesystem::path target,
                                  link::ReceiveLimits limits) {
    // Receive has no known size, so the bar stays busy until finish.
    m_bar->setRange(0, 0);
    begin();
    refresh();
    runInBackground<End>(
        this,
        [watch = m_watch, settings = m_settings, options = std::move(options),
         target = std::move(target), limits]() -> End {
            auto opened = link::openSerialPort(settings);
            if (const auto* failure = std::get_if<link::PortFailure>(&opened)) {
                return {false, link::portFailureText(*failure, settings, Language::Chinese), {}};
            }
            link::WatchedPort port(*std::get<std::unique_ptr<link::SerialPort>>(opened), *watch);
            watch->opened = true;
            const link::Received got =
                link::receiveProgram(port, settings, limits, watch->report(), watch->cancel);
            const std::string file = pathText(target);
            if (got.result.outcome != link::Outcome::Done) {
                link::TransferAsked asked;
                asked.file = file;
                asked.limits = limits;
                return {
                    false, link::transferText(got.result, settings, asked, Language::Chinese), {}};
            }
            // A failed write fails the whole receive, with the port, file and system reason in the
            // text.
            if (const auto failure = writeFileAtomically(target, got.program)) {
                return {false,
                        link::linkText(
                            link::LinkText::NotSaved, Language::Chinese,
                            {settings.port, file, failureReason(*failure, Language::Chinese)}),
                        {}};
            }
            // The received program is checked, and its report comes back in End for the log.
            const check::CheckOptions checking = optionsForText(options, got.program);
            const check::CheckResult checked = check::checkProgram(got.program, checking);
            return {true,
                    link::linkText(link::LinkText::Received, Language::Chinese,
                                   {number(got.result.progress.block),
                                    number(got.result.progress.bytes), settings.port, file}),
                    check::textReport(checked, checking, Language::Chinese)};
        },
        [this](End end) { finish(end); }, m_line);
}

void TransferDialog::finish(const End& end) {
    m_timer->stop();
    // Called while m_running is still true, so the last counts and log text are shown before the
    // final state.
    refresh();
    m_running = false;
    m_bar->setRange(0, 1000);
    if (end.ok) {
        m_bar->setValue(1000);
    }
    m_end->setStyleSheet(end.ok ? QString() : QStringLiteral("color: rgb(190, 0, 0);"));
    // An empty text from the worker is shown as the transfer not finishing for lack of memory.
    m_end->setText(end.text.empty() ? tr("内存不足，传送没有完成。")
                                    : QString::fromStdString(end.text));
    if (!end.report.empty()) {
        m_log->appendPlainText(tr("—— 程序检查 ——"));
        m_log->appendPlainText(QString::fromStdString(end.report));
    }
    m_pause->setEnabled(false);
    m_stop->setText(tr("关闭"));
    emit finished();
    // Set when the operator closed the window during the transfer; the close is completed now that
    // the work has ended.
    if (m_closeWhenDone) {
        close();
    }
}

void TransferDialog::onPause() {
    const bool pause = !m_watch->paused;
    // The worker reads the paused flag through m_watch.
    m_watch->paused = pause;
    m_pause->setText(pause ? tr("继续") : tr("暂停"));
    if (pause) {
        m_pausedSince.start();
    } else {
        // Paused time is added up so the rate in refresh counts only active time.
        m_pausedMs += m_pausedSince.elapsed();
    }
    refresh();
}

void TransferDialog::onStop() {
    // After finish, the same button is "关闭" and simply closes the window.
    if (!m_running) {
        close();
        return;
    }
    // The worker takes the cancel and returns a failed End through finish. Until then the button
    // is disabled so cancel is not sent twice.
    m_watch->cancel = true;
    m_stop->setEnabled(false);
    m_progress->setText(tr("正在取消…"));
}

void TransferDialog::closeEvent(QCloseEvent* event) {
    if (!m_running) {
        event->accept();
        return;
    }
    // The window stays open until the line thread ends; finish closes it then.
    event->ignore();
    // Once a close has been confirmed, a later close request does not ask again.
    if (m_closeWhenDone ||
        m_prompts.askYesNo(this, confirmCaption(),
                           m_sending ? tr("程序正在发送，关闭窗口会取消发送。\n要取消吗？")
                                     : tr("正在接收程序，关闭窗口会取消接收。\n要取消吗？"))) {
        m_closeWhenDone = true;
        onStop();
    }
}

QString TransferDialog::status() const {
    // Shows the final result once there is one, and the running progress before that.
    return m_end->text().isEmpty() ? m_progress->text() : m_end->text();
}

QString TransferDialog::shownLog() const {
    return m_log->toPlainText();
}

void TransferDialog::refresh() {
    // Log text is taken from the watch even after the run, so lines that came in late still reach
    // the log.
    const std::string moved = m_watch->take();
    if (!moved.empty()) {
        m_log->moveCursor(QTextCursor::End);
        m_log->insertPlainText(QString::fromStdString(moved));
        m_log->ensureCursorVisible();
    }
    if (!m_running) {
        return;
    }
    const std::uint64_t bytes = m_watch->bytes;
    const std::uint64_t block = m_watch->block;
    if (!m_watch->opened) {
        m_progress->setText(tr("正在打开串口 %1 …").arg(qtText(m_settings.port)));
        return;
    }
    if (!m_sending) {
        // Before the first byte, shows how many seconds the receive has waited; after it, the
        // counts so far.
        m_progress->setText(bytes == 0 ? tr("等待机床输出……请在机床上开始输出程序（已等 %1 秒）")
                                             .arg(m_clock.elapsed() / 1000)
                                       : tr("已收到 %1 段，%2 字节").arg(block).arg(bytes));
        return;
    }
    if (m_total.bytes > 0) {
        // 1500 of 6000 bytes gives 250 of 1000. The min keeps a count beyond the total from
        // filling the bar past full.
        m_bar->setValue(static_cast<int>(1000 * std::min(bytes, m_total.bytes) / m_total.bytes));
    }
    QString text = tr("第 %1 / %2 段，%3 / %4 字节")
                       .arg(block)
                       .arg(m_total.block)
                       .arg(bytes)
                       .arg(m_total.bytes);
    if (m_watch->paused) {
        text += tr("，已暂停");
    } else if (bytes < m_total.bytes) {
        // The pace so far, once it is known; the line's own speed before.
        const qint64 activeMs = m_clock.elapsed() - m_pausedMs;
        // After 2 s of active time, the measured rate is used: 4800 bytes in 5000 ms is 960 a
        // second. Before that, the line's rate is used.
        const double rate =
            activeMs > 2000 && bytes > 0 ? 1000.0 * bytes / activeMs : lineRate(m_settings);
        const double left = static_cast<double>(m_total.bytes - std::min(bytes, m_total.bytes));
        text +=
            tr("，剩余约 %1")
                .arg(QString::fromStdString(check::durationText(left / rate, Language::Chinese)));
        // XOFF is reported only after the line has been held for at least a second without a
        // break; any unheld refresh restarts that count.
        if (m_watch->held) {
            if (!m_heldSince.isValid()) {
                m_heldSince.start();
            }
            if (m_heldSince.elapsed() >= kHeldMs) {
                text += tr("，机床暂停接收（XOFF）");
            }
        } else {
            m_heldSince.invalidate();
        }
    }
    m_progress->setText(text);
}

}  // namespace tesmara::ui
