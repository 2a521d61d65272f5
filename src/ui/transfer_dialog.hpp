#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>

#include "check/check.hpp"
#include "link/transfer.hpp"
#include "link/watched_port.hpp"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QThreadPool;
class QTimer;

namespace tesmara::ui {

class Prompts;

// One program to or from the machine over its serial line, in a window of
// its own beside the others, which keep answering: the line is served on a
// thread of the window's own. The window shows how far it is, the program
// as it goes over the line, and at the end what happened; closing it while
// the line is busy asks, then cancels.
class TransferDialog : public QWidget {
    Q_OBJECT

public:
    // "发送到机床": `program` is checked with `options` first, and one with
    // errors goes only when the operator says so. Nothing when no port is
    // set: the operator is told where to set it.
    static TransferDialog* send(QWidget* owner, Prompts& prompts,
                                const link::LinkSettings& settings, check::CheckOptions options,
                                const QString& name, std::string program);
    // "从机床接收": waits for the control's punch, saves the program whole as
    // `target` or not at all, then checks it with `options`.
    static TransferDialog* receive(QWidget* owner, Prompts& prompts,
                                   const link::LinkSettings& settings, check::CheckOptions options,
                                   const std::filesystem::path& target,
                                   const link::ReceiveLimits& limits = {});

    ~TransferDialog() override;

    // Whether the profile names a port; when not, the operator is told where to name it.
    static bool hasPort(QWidget* owner, Prompts& prompts, const link::LinkSettings& settings);

    bool running() const { return m_running; }
    // What the window says of the transfer: its progress, then its end.
    QString status() const;
    // What went over the line as the window shows it.
    QString shownLog() const;

signals:
    // The transfer ended: done, cancelled or failed.
    void finished();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // What the line's thread hands back at the end.
    struct End {
        bool ok = false;
        std::string text;    // what happened, in Chinese
        std::string report;  // a received program's check
    };

    TransferDialog(QWidget* owner, Prompts& prompts, const link::LinkSettings& settings,
                   const QString& title);
    void checkThenSend(check::CheckOptions options, std::string program);
    void startSend(std::string program);
    void startReceive(check::CheckOptions options, std::filesystem::path target,
                      link::ReceiveLimits limits);
    void begin();
    void finish(const End& end);
    void onPause();
    void onStop();
    void refresh();

    Prompts& m_prompts;
    link::LinkSettings m_settings;
    QString m_name;
    bool m_sending = true;
    bool m_running = false;
    bool m_closeWhenDone = false;
    std::shared_ptr<link::TransferWatch> m_watch;
    link::TransferProgress m_total;  // a send's whole
    QElapsedTimer m_clock;
    qint64 m_pausedMs = 0;  // of the clock's time
    QElapsedTimer m_pausedSince;
    QElapsedTimer m_heldSince;  // invalid while the line flows
    QLabel* m_what = nullptr;
    QProgressBar* m_bar = nullptr;
    QLabel* m_progress = nullptr;
    QPlainTextEdit* m_log = nullptr;
    QLabel* m_end = nullptr;
    QPushButton* m_pause = nullptr;
    QPushButton* m_stop = nullptr;
    QTimer* m_timer = nullptr;
    QThreadPool* m_line = nullptr;
};

}  // namespace tesmara::ui
