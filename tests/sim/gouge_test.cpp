// Material cut outside every feature of the form, judged cell by cell against
// only the features that reach the cell: the same answer as trying every
// feature everywhere, for holes by the thousand, grooves, faces and features
// off the field.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "sim/measure.hpp"

namespace tesmara::sim {
namespace {

constexpr std::int64_t kEveryFeatureEverywhere = std::int64_t{1} << 40;

// A 60 × 40 mm field at 0.25 mm, its top at Z0, cut at random places and
// depths, and features of every kind at random, some reaching off the field.
struct Scene {
    HeightField field{-10.0, -5.0, 0.25, 240, 160, 0.0F, -20.0F};
    std::vector<FormFeature> features;
};

Scene randomScene(unsigned seed) {
    std::mt19937 random(seed);
    const auto uniform = [&random](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    Scene s;
    for (int i = 0; i < 300; ++i) {
        FormFeature f;
        f.kind = static_cast<FeatureKind>(random() % 6);
        f.x = uniform(-20.0, 60.0);
        f.y = uniform(-15.0, 45.0);
        f.depth = uniform(0.5, 8.0);
        f.diameter = uniform(1.0, 12.0);
        f.innerDiameter = uniform(1.0, 10.0);
        f.outerDiameter = f.innerDiameter + uniform(-1.0, 6.0);
        f.length = uniform(-10.0, 40.0);
        f.yFrom = f.y;
        f.yTo = f.y + uniform(-8.0, 8.0);
        s.features.push_back(f);
    }
    for (std::int64_t r = 0; r < s.field.rows(); ++r) {
        float* row = s.field.rowData(r);
        for (std::int64_t c = 0; c < s.field.columns(); ++c) {
            if (random() % 3 == 0) {
                row[c] = static_cast<float>(-uniform(0.0, 9.0));
            }
        }
    }
    return s;
}

TEST(Gouge, BucketsFindWhatEveryFeatureEverywhereFinds) {
    for (const unsigned seed : {1U, 2U, 3U, 4U, 5U}) {
        const Scene s = randomScene(seed);
        for (const double tool : {0.0, 6.0}) {
            const auto everywhere = findGouge(s.field, s.features, tool, kEveryFeatureEverywhere);
            for (const std::int64_t bucket :
                 {std::int64_t{1}, std::int64_t{7}, kGougeBucketCells}) {
                const auto bucketed = findGouge(s.field, s.features, tool, bucket);
                ASSERT_EQ(bucketed.has_value(), everywhere.has_value()) << seed << " " << bucket;
                if (everywhere) {
                    EXPECT_EQ(bucketed->x, everywhere->x) << seed << " " << bucket;
                    EXPECT_EQ(bucketed->y, everywhere->y) << seed << " " << bucket;
                    EXPECT_EQ(bucketed->depth, everywhere->depth) << seed << " " << bucket;
                }
            }
        }
    }
}

// A grid of 20,000 holes cut to their depth is no gouge; one cell between
// them cut 0.7 mm deep is, where it lies; features far off the field and of
// absurd size are harmless.
TEST(Gouge, ThousandsOfHolesAndOneCellBetween) {
    HeightField field(0.0, 0.0, 0.25, 800, 1600, 0.0F, -10.0F);
    std::vector<FormFeature> holes;
    for (int i = 0; i < 20'000; ++i) {
        FormFeature f;
        f.x = 1.0 + 2.0 * (i % 100);
        f.y = 1.0 + 2.0 * (i / 100);
        f.diameter = 0.5;
        f.depth = 2.0;
        holes.push_back(f);
    }
    for (std::int64_t r = 0; r < field.rows(); ++r) {
        for (std::int64_t c = 0; c < field.columns(); ++c) {
            const double dx = std::fmod(field.xOf(c), 2.0) - 1.0;
            const double dy = std::fmod(field.yOf(r), 2.0) - 1.0;
            if (dx * dx + dy * dy <= 0.25 * 0.25) {
                field.rowData(r)[c] = -2.0F;
            }
        }
    }
    FormFeature far;
    far.x = 1e12;
    far.diameter = 1e300;
    holes.push_back(far);
    EXPECT_FALSE(findGouge(field, holes, 0.5));
    holes.pop_back();
    field.rowData(8)[8] = -0.7F;  // at X2.125 Y2.125, between four holes
    const auto gouge = findGouge(field, holes, 0.5);
    ASSERT_TRUE(gouge);
    EXPECT_DOUBLE_EQ(gouge->x, field.xOf(8));
    EXPECT_DOUBLE_EQ(gouge->y, field.yOf(8));
    EXPECT_NEAR(gouge->depth, 0.7, 1e-6);
}

}  // namespace
}  // namespace tesmara::sim
