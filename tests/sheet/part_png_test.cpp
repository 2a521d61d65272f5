// tesmara-cli simulate's PNG, decoded back: a compressed picture with the
// depth legend running from the stock's top colour to its bottom colour,
// the legend's range kept as text, and a floor in its depth's colour.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <cmath>
#include <cstdlib>

#include "cli/png.hpp"
#include "sim/simulation.hpp"

namespace tesmara {
namespace {

// A Ø20 hole 6 mm deep in a 60 × 40 mm block 10 mm high, cut square-ish.
sim::HeightField drilledBlock() {
    sim::HeightField f(-30.0, -20.0, 0.1, 600, 400, 0.0F, -10.0F);
    for (std::int64_t r = 0; r < f.rows(); ++r) {
        for (std::int64_t c = 0; c < f.columns(); ++c) {
            if (std::hypot(f.xOf(c), f.yOf(r)) < 10.0) {
                f.rowData(r)[c] = -6.0F;
            }
        }
    }
    return f;
}

// How near two colours are, channel by channel.
bool near(QRgb a, std::uint32_t b) {
    return std::abs(qRed(a) - static_cast<int>((b >> 16) & 0xFF)) <= 2 &&
           std::abs(qGreen(a) - static_cast<int>((b >> 8) & 0xFF)) <= 2 &&
           std::abs(qBlue(a) - static_cast<int>(b & 0xFF)) <= 2;
}

TEST(PartPng, DecodesWithItsLegendAndLabels) {
    const sim::HeightField field = drilledBlock();
    const std::string png = cli::partPng(field, 0.0, {{0.0, 0.0, "Ø 20.000"}}, 600);
    ASSERT_FALSE(png.empty());
    // Compressed: far less than three bytes a pixel.
    QImage image;
    ASSERT_TRUE(
        image.loadFromData(QByteArray(png.data(), static_cast<qsizetype>(png.size())), "PNG"));
    EXPECT_LT(png.size(), static_cast<std::size_t>(image.width() * image.height()));
    EXPECT_EQ(image.text(QStringLiteral("Depth")), QStringLiteral("Z0.000 .. Z-10.000"));
    // A column right of the top view holds the legend: the top's colour over
    // the bottom's, in that order.
    bool legend = false;
    for (int x = image.width() / 2; x < image.width() && !legend; ++x) {
        int top = -1;
        for (int y = 0; y < image.height(); ++y) {
            const QRgb p = image.pixel(x, y);
            if (top < 0 && near(p, cli::depthRgb(0.0))) {
                top = y;
            } else if (top >= 0 && y > top + 20 && near(p, cli::depthRgb(1.0))) {
                legend = true;
                break;
            }
        }
    }
    EXPECT_TRUE(legend);
    // The hole's floor, 6 of 10 mm down, shows its depth's colour at the centre.
    bool floor = false;
    for (int x = 0; x < image.width() && !floor; ++x) {
        for (int y = 0; y < image.height() / 2 && !floor; ++y) {
            const QRgb p = image.pixel(x, y);
            const QRgb want = cli::depthRgb(0.6);
            floor = std::abs(qRed(p) - qRed(want)) <= 40 &&
                    std::abs(qGreen(p) - qGreen(want)) <= 40 &&
                    std::abs(qBlue(p) - qBlue(want)) <= 40 && qBlue(p) > qRed(p);
        }
    }
    EXPECT_TRUE(floor);
}

}  // namespace
}  // namespace tesmara
