// "导入 DXF" reads beside the window: the window keeps answering, and "取消"
// stops the reading with nothing added and nothing asked.
#include <QAbstractItemView>
#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <fstream>

#include "files/system_text.hpp"
#include "harness.hpp"
#include "ui/hole_list_panel.hpp"
#include "ui/hole_points_dialog.hpp"

namespace tesmara::ui {
namespace {

using DrawingImportTest = DesktopTest;

// Large enough that the reading is still going when "取消" is pressed.
void writeLargeDrawing(const QString& path) {
    std::ofstream out(utf8Path(path.toStdString()), std::ios::binary);
    out << "0\nSECTION\n2\nENTITIES\n";
    const std::string circle = "0\nCIRCLE\n8\n0\n10\n123.456\n20\n-78.9\n40\n2.5\n";
    for (std::size_t written = 0; written < (48u << 20); written += circle.size()) {
        out << circle;
    }
    out << "0\nENDSEC\n0\nEOF\n";
}

// A dialog of holes offered means the reading was not cancelled: it is
// closed so that the test fails instead of waiting on it.
void closeOfferedHoles(bool& offered) {
    QTimer::singleShot(200, [&offered] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<HolePointsDialog*>(window); dialog != nullptr) {
                offered = true;
                dialog->reject();
            }
        }
    });
}

TEST_F(DrawingImportTest, CancelledReadingAddsNothingAndTheWindowGoesOn) {
    start();
    OperationWindow* multi = openDirectly(kFixtureMultiHole);
    HoleListPanel* panel = multi->holeList();
    const QString large = pathIn("large.dxf");
    writeLargeDrawing(large);

    // "取消" is pressed from the window's own timer after a few ticks: if the
    // reading blocked the window, the timer would not run and nothing would
    // be pressed.
    int ticks = 0;
    bool pressed = false;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [panel, &ticks, &pressed] {
        if (++ticks < 3 || pressed) {
            return;
        }
        pressed = true;
        auto* reading = panel->findChild<QProgressDialog*>();
        ASSERT_NE(reading, nullptr) << "the reading is shown with its own dialog";
        auto* cancel = reading->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), "取消");
        cancel->click();
    });
    ticker.start(1);
    bool offered = false;
    closeOfferedHoles(offered);
    panel->importDxf(large);
    ticker.stop();
    EXPECT_TRUE(pressed) << "the window's events went on while it read";
    EXPECT_FALSE(offered) << "a cancelled reading offers no holes";
    EXPECT_EQ(panel->table()->model()->rowCount(), 0);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(panel->findChild<QProgressDialog*>(), nullptr) << "gone with the reading";
}

}  // namespace
}  // namespace tesmara::ui
