// The part view and the section under offscreen with a field made by hand:
// a picture comes, a drag turns it, "复位" puts it back, a click names the
// block that cut the point, and a line across a stepped hole gives its steps.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <cmath>

#include "ui/part_view.hpp"
#include "ui/section_view.hpp"

namespace tesmara::ui {
namespace {

// 40 × 40 mm at 0.5 mm cells, a hole of Ø20 stepped 2 mm deeper every 2 mm
// towards its centre, each cell cut by block 7.
render::PartField steppedHole() {
    constexpr int kSide = 80;
    auto field = std::make_shared<sim::HeightField>(-0.25, -0.25, 0.5, kSide, kSide, 0.0F, -15.0F);
    auto cutBy = std::make_shared<std::vector<std::int32_t>>(kSide * kSide, -1);
    for (int r = 0; r < kSide; ++r) {
        for (int c = 0; c < kSide; ++c) {
            const double d = std::hypot(c * 0.5 - 20.0, r * 0.5 - 20.0);
            if (d < 10.0) {
                field->rowData(r)[c] = static_cast<float>(-10.0 + 2.0 * std::floor(d / 2.0));
                (*cutBy)[static_cast<std::size_t>(r * kSide + c)] = 7;
            }
        }
    }
    return render::PartField::of(field, cutBy);
}

TEST(PartView, TurnsResetsAndNamesTheBlockUnderAClick) {
    PartView view(nullptr);
    view.resize(400, 300);
    view.show();
    view.setField(steppedHole());
    view.waitForFrames();
    ASSERT_TRUE(view.hasPicture());
    const QImage before = view.grab().toImage();

    QTest::mousePress(&view, Qt::LeftButton, {}, {100, 150});
    QTest::mouseMove(&view, {160, 170});
    QTest::mouseRelease(&view, Qt::LeftButton, {}, {160, 170});
    view.waitForFrames();
    EXPECT_NE(view.camera().yaw, render::Camera{}.yaw);
    EXPECT_NE(view.grab().toImage(), before);

    auto* reset = view.findChild<QToolButton*>(QStringLiteral("按钮_复位视图"));
    ASSERT_NE(reset, nullptr);
    reset->click();
    view.waitForFrames();
    EXPECT_EQ(view.camera().yaw, render::Camera{}.yaw);
    EXPECT_EQ(view.grab().toImage(), before);

    // From above the hole's centre is in the middle of the picture.
    view.setCamera({0.0, 90.0, 1.0});
    view.waitForFrames();
    QSignalSpy picked(&view, &PartView::blockPicked);
    QTest::mouseClick(&view, Qt::LeftButton, {}, {200, 150});
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked[0][0].toLongLong(), 7);
    EXPECT_TRUE(view.pickedText().contains(QStringLiteral("Z-10")))
        << view.pickedText().toStdString();
    EXPECT_TRUE(view.pickedText().contains(QStringLiteral("第 8 段")));
    // A corner is uncut.
    view.pick({110, 150});
    EXPECT_EQ(picked.count(), 2);
    EXPECT_EQ(picked[1][0].toLongLong(), -1);
}

TEST(SectionView, ALineThroughASteppedHoleShowsItsStepsDepthAndWidth) {
    SectionView view(nullptr);
    view.resize(300, 400);
    view.setField(steppedHole());
    view.setLine({0.0, 20.0}, {40.0, 20.0});
    EXPECT_NEAR(view.depth(), 10.0, 1e-6);
    EXPECT_NEAR(view.cutWidth(), 20.0, 1.0);
    std::vector<double> levels;
    for (const double z : view.profile()) {
        if (levels.empty() || std::abs(levels.back() - z) > 1e-6) {
            levels.push_back(z);
        }
    }
    // Down the steps and up again: 0, -2, -4, ..., -10, ..., -2, 0.
    EXPECT_EQ(levels.size(), 11U);
    EXPECT_DOUBLE_EQ(*std::min_element(levels.begin(), levels.end()), -10.0);
}

}  // namespace
}  // namespace tesmara::ui
