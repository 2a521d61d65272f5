// The serial line from the desktop: its settings kept in the machine
// profile, "测试连接" against a control on a pseudo-terminal.
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <thread>

#include "files/system_text.hpp"
#include "harness.hpp"
#include "link/simulated_control.hpp"
#include "ui/link_settings_box.hpp"
#include "ui/machine_profile_window.hpp"
#include "ui/transfer_dialog.hpp"
#include "ui/workspace_list_dialog.hpp"

namespace tesmara::ui {
namespace {

// Fixture for the serial-line tests. Its helpers open the link settings, point the machine profile
// at a SimulatedControl's pseudo-terminal, start a transfer, and read back what the control
// received while the test thread keeps the Qt event loop turning.
class LinkWindowTest : public DesktopTest {
public:
    void TearDown() override {
        // The base teardown runs first. The user-scope "machine" group is then removed, so a
        // profile one test stores, such as the port saved in the preset test, is not read back by
        // the next test's start-up.
        DesktopTest::TearDown();
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tesmara"),
                  QStringLiteral("tesmara"))
            .remove(QStringLiteral("machine"));
    }

    // Clicks the main window's machine-profile button and returns the LinkSettingsBox found among
    // the profile window's children. The result is null if none is there, which is why callers
    // assert on it.
    LinkSettingsBox* openLink() {
        click(main, "按钮_机床参数");
        return main->machineProfileWindow()->findChild<LinkSettingsBox*>();
    }

    // Used for combos whose handlers listen to activated, which setCurrentIndex alone does not
    // emit. If the named combo is missing, ASSERT_NE returns from this helper with the test marked
    // failed, and the name is printed.
    static void choose(LinkSettingsBox* box, const char* name, int index) {
        auto* combo = box->findChild<QComboBox*>(QString::fromLatin1(name));
        ASSERT_NE(combo, nullptr) << name;
        combo->setCurrentIndex(index);
        // Emitted by hand so the box reacts as if the operator had picked the entry.
        emit combo->activated(index);
    }

    // The profile's line on the control's terminal.
    void plugInto(const SimulatedControl& control) {
        // Only the port is changed from the iso-7e2 preset, so every send and receive test runs at
        // that preset's framing.
        link::LinkSettings s = link::findPreset("iso-7e2")->settings;
        s.port = control.port();
        s.feed = 0;
        // Written straight into the shared state, so transfers use this line without the profile
        // window ever being opened.
        state->machine.link = s;
    }

    OperationWindow* circleHole() {
        // Fills all nine fields the circle-hole form needs and then generates, so the returned
        // window already holds a program ready for "发送到机床".
        OperationWindow* window = launch(kCircleHole);
        fill(window, {{"coordX", "100"},
                      {"coordY", "-50.5"},
                      {"toolNumber", "3"},
                      {"startDepth", "1"},
                      {"finalDepth", "6"},
                      {"depthPerCut", "2"},
                      {"circleDiameter", "20"},
                      {"spindleSpeed", "1200"},
                      {"feedRate", "300"}});
        click(window, kCircleHole.generateButton);
        return window;
    }

    // Reads as the control until the window's transfer has ended.
    static std::string readUntilDone(const SimulatedControl& control, TransferDialog* dialog) {
        std::string got;
        // The QPointer turns null if the dialog is deleted. The loop therefore ends when the
        // dialog is destroyed or stops running, whichever comes first.
        for (QPointer<TransferDialog> alive(dialog); alive && alive->running();) {
            // Reads in 4096-byte chunks with a short wait. The processEvents call after it lets
            // the dialog's event-driven writer, which runs on this same thread, push the next
            // bytes.
            got += control.read(4096, 5);
            QCoreApplication::processEvents();
        }
        // Bytes still queued in the terminal when the transfer ends are collected by the final
        // drain, so the result holds the whole program.
        return got + control.drain(4096, 50);
    }

    // The first bytes the control reads, the window answering meanwhile.
    static std::string readSome(const SimulatedControl& control, int waitMs) {
        std::string got;
        QDeadlineTimer deadline(waitMs);
        // Stops as soon as any bytes arrive, or when waitMs runs out. An empty return means
        // nothing came in time, and callers assert on that.
        while (got.empty() && !deadline.hasExpired()) {
            got = control.read(256, 5);
            QCoreApplication::processEvents();
        }
        return got;
    }

    static void waitUntilDone(TransferDialog* dialog) {
        // qWaitFor spins the event loop until the dialog stops running, for at most 20 s. A
        // timeout only records a failure, and the test goes on.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->running(); }, 20000));
    }

    // Builds the framed program "%", "O100", then one "G1 X<n>. F500" per block, then "M30" and
    // "%". Here n is i % 100, so i = 123 gives "G1 X23. F500". A large block count keeps a
    // transfer running long enough to pause or hang up in the middle.
    static std::string longProgram(int blocks) {
        std::string program = "%\nO100\n";
        for (int i = 0; i < blocks; ++i) {
            program += "G1 X" + std::to_string(i % 100) + ". F500\n";
        }
        return program + "M30\n%\n";
    }

    // What "测试连接" says once its look at the port is back.
    static QString test(LinkSettingsBox* box) {
        auto* button = box->findChild<QPushButton*>(QStringLiteral("按钮_测试连接"));
        // The button is expected to be disabled while the check looks at the port. Waiting until
        // it is enabled again, up to 10 s, means testResult holds this click's outcome.
        button->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return button->isEnabled(); }, 10000));
        return box->testResult();
    }
};

TEST_F(LinkWindowTest, APresetAndThePortAreKeptInTheProfileForTheNextRun) {
    start();
    LinkSettingsBox* box = openLink();
    ASSERT_NE(box, nullptr);
    // The port is typed before the preset is chosen, so the next expectation shows that picking a
    // preset leaves the port alone.
    type(main->machineProfileWindow(), "port", "/dev/ttyUSB1");
    choose(box, "preset", 3);  // the PC-based control
    EXPECT_EQ(box->settings().baud, 19200);
    EXPECT_EQ(box->settings().port, "/dev/ttyUSB1") << "a preset keeps the port";
    // Touching any single setting after a preset returns the preset combo to index 0, the custom
    // entry. The expectation below shows that index 2 here is odd parity.
    choose(box, "parity", 2);
    EXPECT_EQ(box->findChild<QComboBox*>(QStringLiteral("preset"))->currentIndex(), 0)
        << "changed from the preset: 自定义";
    type(main->machineProfileWindow(), "tool_change", "6");
    click(main->machineProfileWindow(), "按钮_确定");

    // The stored line must equal the pc-8n1 preset with exactly the two changes made in the
    // window: the typed port and the odd parity.
    link::LinkSettings expected = link::findPreset("pc-8n1")->settings;
    expected.port = "/dev/ttyUSB1";
    expected.parity = link::Parity::Odd;
    EXPECT_EQ(state->machine.link, expected);
    EXPECT_EQ(state->machine.toolChangeSeconds, 6.0);
    QString problem;
    // loadMachineProfile reads the stored profile back and must match the in-memory one field for
    // field, with no problem reported.
    EXPECT_EQ(loadMachineProfile(problem), state->machine);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    // Reopening the window must show the stored line rather than defaults.
    box = openLink();
    EXPECT_EQ(box->settings(), expected) << "shown again as stored";
}

TEST_F(LinkWindowTest, TestingTheConnectionSaysWhatItFoundInChinese) {
    SimulatedControl control;
    ASSERT_TRUE(control.ready());
    start();
    LinkSettingsBox* box = openLink();
    // With no port filled in, the check never opens anything and asks for a port.
    EXPECT_EQ(test(box), QStringLiteral("请先填写串口，例如 /dev/ttyUSB0 或 COM3。"));

    type(main->machineProfileWindow(), "port", QString::fromStdString(control.port()));
    // The control stays quiet, so the check reports the opened port and its settings and says that
    // silence within 1 s is normal.
    EXPECT_EQ(test(box),
              QStringLiteral("串口 %1 已打开，设置为 9600 7E2 XON/XOFF；1 秒内没有收到数据"
                             "（机床没有输出时这是正常的）")
                  .arg(QString::fromStdString(control.port())));

    // The 300 ms delay lets the check open the port and start its 1 s listen before data comes.
    // "%\r\nO1000\r\n" is 1 + 2 + 5 + 2 = 10 bytes, the count the message must report.
    std::thread punch([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        control.send("%\r\nO1000\r\n");
    });
    const QString heard = test(box);
    // Joined only after test() returns, so the thread's reference to control stays valid for as
    // long as it sends.
    punch.join();
    EXPECT_TRUE(heard.contains(QStringLiteral("1 秒内收到 10 字节：对端正在发送")))
        << heard.toStdString();

    // A path that does not exist must be reported with the system's own reason appended to the
    // port name.
    type(main->machineProfileWindow(), "port", "/dev/tesmara-no-such-port");
    EXPECT_EQ(test(box).toStdString(),
              "无法打开串口 /dev/tesmara-no-such-port：文件或文件夹不存在");
}

// The window's program goes over the line as "出程序" would write it, with
// the framing the profile says; the window shows what went and what it was.
TEST_F(LinkWindowTest, TheWindowsProgramGoesToTheMachineWithOneButton) {
    SimulatedControl control;
    ASSERT_TRUE(control.ready());
    start();
    plugInto(control);
    OperationWindow* window = circleHole();
    click(window, "按钮_发送到机床");
    auto* dialog = window->findChild<TransferDialog*>();
    ASSERT_NE(dialog, nullptr);
    // Reading has to run alongside the send. Otherwise the terminal's buffer would fill and the
    // transfer would stall.
    const std::string got = readUntilDone(control, dialog);
    EXPECT_TRUE(got.starts_with("%\r\n")) << got;
    EXPECT_TRUE(got.ends_with("G91 G28 Z0\r\n%\r\n")) << got;
    // Counts occurrences by searching again one position past each hit.
    const auto count = [&](std::string_view what) {
        std::size_t n = 0;
        for (auto at = got.find(what); at != std::string::npos; at = got.find(what, at + 1)) {
            ++n;
        }
        return n;
    };
    // If every "\n" is part of a "\r\n", the two counts are equal.
    EXPECT_EQ(count("\n"), count("\r\n")) << "every block ends CR LF";
    // The two "%" lines are framing, not blocks. For example, "%\r\nO1\r\nM30\r\n%\r\n" has 4
    // newlines and therefore 2 blocks.
    const std::size_t blocks = count("\n") - 2;
    // The byte count in the status is the size as sent, CRs included.
    EXPECT_EQ(dialog->status(), QStringLiteral("已发送 %1 段（%2 字节）到 %3")
                                    .arg(blocks)
                                    .arg(got.size())
                                    .arg(QString::fromStdString(control.port())));
    QString shown = QString::fromStdString(got);
    // The log shows the program with LF line ends, that is, what was sent minus each CR.
    EXPECT_EQ(dialog->shownLog().toStdString(), shown.remove(QLatin1Char('\r')).toStdString());
    EXPECT_TRUE(prompts.questions.empty()) << "a program without errors goes unasked";
}

// A program the checker finds wrong goes only when the operator says so.
TEST_F(LinkWindowTest, AProgramWithErrorsAsksBeforeItGoes) {
    SimulatedControl control;
    ASSERT_TRUE(control.ready());
    start();
    plugInto(control);
    const std::string wrong = "%\nO1\nG0 X0 Y0\nG999 X10.\nM30\n%\n";
    // With a "no" answer, the question is asked once and nothing reaches the port.
    prompts.answerYes = false;
    TransferDialog* dialog =
        TransferDialog::send(main, prompts, state->machine.link, {}, QStringLiteral("试件"), wrong);
    waitUntilDone(dialog);
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_TRUE(prompts.questions.front().startsWith(
        QStringLiteral("试件 检查出错误：\nO1 第 4 行第 1 列：本检查不支持 G999\n")))
        << prompts.questions.front().toStdString();
    EXPECT_TRUE(prompts.questions.front().endsWith(QStringLiteral("仍然发送到机床吗？")));
    EXPECT_EQ(dialog->status(), QStringLiteral("程序有错误，没有发送。"));
    // The 200 ms drain shows that no byte went out after the refusal.
    EXPECT_EQ(control.drain(4096, 200), "") << "nothing sent";

    prompts.answerYes = true;
    dialog =
        TransferDialog::send(main, prompts, state->machine.link, {}, QStringLiteral("试件"), wrong);
    // With a "yes" answer, the program goes unchanged except that each LF is sent as CR LF.
    EXPECT_EQ(readUntilDone(control, dialog), "%\r\nO1\r\nG0 X0 Y0\r\nG999 X10.\r\nM30\r\n%\r\n");
}

// Pause holds the program where it is, the control's XOFF is shown as its
// own, and cancel stops it with the block it stopped at.
TEST_F(LinkWindowTest, PauseXoffAndCancelAreTheOperators) {
    SimulatedControl control;
    ASSERT_TRUE(control.ready());
    start();
    plugInto(control);
    TransferDialog* dialog = TransferDialog::send(main, prompts, state->machine.link, {},
                                                  QStringLiteral("长程序"), longProgram(20000));
    // Waits for the first bytes, so the pause below hits a transfer that is already under way.
    ASSERT_FALSE(readSome(control, 20000).empty()) << dialog->status().toStdString();
    click(dialog, "按钮_暂停");
    EXPECT_TRUE(dialog->status().contains(QStringLiteral("已暂停")))
        << dialog->status().toStdString();
    // This first drain discards bytes written before the pause took hold. Only the second drain
    // has to come back empty.
    control.drain(4096, 300);
    EXPECT_EQ(control.drain(4096, 300), "") << "nothing while paused";
    // The same button toggles, so a second click resumes sending.
    click(dialog, "按钮_暂停");  // now "继续"
    ASSERT_FALSE(readSome(control, 5000).empty()) << "going on";
    // Sent from the control's side, as a control that wants to stop receiving would send it.
    control.send(std::string(1, kXoff));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Draining while waiting keeps the terminal's buffer from filling before the status is
            // checked.
            control.drain(4096, 5);
            return dialog->status().contains(QStringLiteral("机床暂停接收（XOFF）"));
        },
        5000))
        << dialog->status().toStdString();
    click(dialog, "按钮_取消");
    // Releases the XOFF hold after the cancel, so the dialog can wind down and readUntilDone can
    // end.
    control.send(std::string(1, kXon));
    readUntilDone(control, dialog);
    // The cancelled status names the block where the send stopped.
    EXPECT_TRUE(dialog->status().startsWith(QStringLiteral("已取消：停在第 ")))
        << dialog->status().toStdString();
}

// The cable pulled half-way through a send: told in Chinese, never as sent.
TEST_F(LinkWindowTest, APortThatVanishesMidSendIsTold) {
    SimulatedControl control;
    ASSERT_TRUE(control.ready());
    start();
    plugInto(control);
    // 100000 blocks keep the send running well past the hang-up.
    TransferDialog* dialog = TransferDialog::send(main, prompts, state->machine.link, {},
                                                  QStringLiteral("长程序"), longProgram(100000));
    ASSERT_FALSE(readSome(control, 20000).empty()) << "the send started";
    // Both calls happen while the transfer is still writing, so the dialog meets the lost port
    // during a send.
    control.releaseTerminal();
    control.hangUp();
    waitUntilDone(dialog);
    EXPECT_TRUE(dialog->status().startsWith(
        QStringLiteral("串口 %1 已断开").arg(QString::fromStdString(control.port()))))
        << dialog->status().toStdString();
    // The status must say the line dropped and that the transfer did not complete, never that it
    // was sent.
    EXPECT_TRUE(dialog->status().contains(QStringLiteral("传送没有完成")));
}

// "从机床接收": the program shown as it arrives, saved whole, then checked.
TEST_F(LinkWindowTest, AReceivedProgramIsShownSavedAndChecked) {
    SimulatedControl control;
    ASSERT_TRUE(control.ready());
    start();
    plugInto(control);
    // The save answer carries no extension. The file is expected under the same name with ".NC"
    // added, as the check below reads it.
    prompts.saveAnswers.push_back(pathIn("收到"));
    click(main, "按钮_从机床接收");
    auto* dialog = main->findChild<TransferDialog*>();
    ASSERT_NE(dialog, nullptr);
    // Waits until the dialog reports that it is waiting for the machine, meaning the port is open,
    // before any byte is sent.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return dialog->status().startsWith(QStringLiteral("等待机床输出")); }, 5000))
        << "the port is open";
    // The program is cut off before M30, so the log must show a block before the transfer is
    // complete.
    control.send("%\r\nO0012\r\nG0 X1. Y2.\r\n");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return dialog->shownLog().contains(QStringLiteral("G0 X1. Y2.")); }, 5000))
        << "shown as it arrives";
    control.send("M30\r\n%\r\n");
    waitUntilDone(dialog);
    const std::filesystem::path saved = folder() / "收到.NC";
    // The saved file has LF line ends, with every CR dropped.
    EXPECT_EQ(readBytes(saved), "%\nO0012\nG0 X1. Y2.\nM30\n%\n");
    // Byte count: "%\r\n" is 3, "O0012\r\n" is 7, "G0 X1. Y2.\r\n" is 12, "M30\r\n" is 5, and
    // "%\r\n" is 3, for 30 in all. The blocks are O0012, G0 X1. Y2. and M30, which makes 3.
    EXPECT_EQ(dialog->status(), QStringLiteral("已从 %1 接收 3 段（%2 字节），保存为 %3")
                                    .arg(QString::fromStdString(control.port()))
                                    .arg(30)
                                    .arg(QString::fromStdString(pathText(saved))));
    EXPECT_TRUE(dialog->shownLog().contains(QStringLiteral("—— 程序检查 ——")));
}

// The cable pulled half-way through a receive: the file named keeps what it
// held, and nothing else is left in its folder.
TEST_F(LinkWindowTest, AReceiveCutOffSavesNothing) {
    SimulatedControl control;
    ASSERT_TRUE(control.ready());
    start();
    plugInto(control);
    const std::filesystem::path target = folder() / "旧.NC";
    writeBytes(target, "%\nO1\nM30\n%\n");
    // Folder entries are counted before the receive, so a leftover partial file would show up in
    // the count afterwards.
    const auto before = std::distance(std::filesystem::directory_iterator(folder()),
                                      std::filesystem::directory_iterator());
    TransferDialog* dialog =
        TransferDialog::receive(main, prompts, state->machine.link, {}, target);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return dialog->status().startsWith(QStringLiteral("等待机床输出")); }, 5000));
    // Sent without a final line end, so the line drops in the middle of a block.
    control.send("%\r\nO0012\r\nG0 X1.");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return dialog->shownLog().contains(QStringLiteral("G0 X1.")); }, 5000));
    control.releaseTerminal();
    control.hangUp();
    waitUntilDone(dialog);
    EXPECT_TRUE(dialog->status().startsWith(
        QStringLiteral("串口 %1 已断开").arg(QString::fromStdString(control.port()))))
        << dialog->status().toStdString();
    // The existing target keeps its old bytes, and the entry count is unchanged, so no other file
    // was left behind.
    EXPECT_EQ(readBytes(target), "%\nO1\nM30\n%\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder()),
                            std::filesystem::directory_iterator()),
              before);
}

}  // namespace
}  // namespace tesmara::ui
