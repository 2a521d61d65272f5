// What a form asks of the part, as the preview and the sheet measure it: a
// multi-hole window's list gives a feature per hole, each with the texts
// that hole had, and the shared intent is worked out once however many
// threads ask for it. A long list is measured in part and judged whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "app/form_measure.hpp"
#include "operations/catalog.hpp"

namespace tesmara {
namespace {

TEST(FormIntent, EachHoleIsAFeatureWithItsOwnTexts) {
    const Operation& op = *findOperation("multi-hole");
    FieldValues fields = {{"coordX", "10."},
                          {"coordY", "20."},
                          {"holeDiameter", "12"},
                          {"finalDepth", "5"},
                          {"depthPerCut", "1"}};
    MultiHoleState holes;
    addHole(holes, *op.multiHole, fields);
    fields["coordX"] = "-30.5";
    fields["holeDiameter"] = "16";
    addHole(holes, *op.multiHole, fields);

    const FormIntent intent = formIntent(op, fields, holes.holes);
    ASSERT_EQ(intent.features.size(), 2u);
    EXPECT_DOUBLE_EQ(intent.features[0].x, 10.0);
    EXPECT_DOUBLE_EQ(intent.features[0].diameter, 12.0);
    EXPECT_DOUBLE_EQ(intent.features[1].x, -30.5);
    EXPECT_DOUBLE_EQ(intent.features[1].y, 20.0);
    EXPECT_DOUBLE_EQ(intent.features[1].diameter, 16.0);
    EXPECT_DOUBLE_EQ(intent.features[1].depth, 5.0);

    const SharedFormIntent shared(op, fields,
                                  std::make_shared<const std::vector<Hole>>(holes.holes));
    const SharedFormIntent copy = shared;  // as the preview's run takes it
    std::vector<const FormIntent*> seen(4);
    std::vector<std::thread> askers;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        askers.emplace_back([&seen, &copy, i] { seen[i] = &copy.intent(); });
    }
    for (std::thread& t : askers) {
        t.join();
    }
    for (const FormIntent* one : seen) {
        EXPECT_EQ(one, &shared.intent()) << "worked out once, for every copy";
    }
    ASSERT_EQ(shared.intent().features.size(), 2u);
    EXPECT_DOUBLE_EQ(shared.intent().features[1].diameter, 16.0);
    EXPECT_TRUE(SharedFormIntent().intent().features.empty()) << "no form, nothing asked";
}

// Three holes cut as asked, the first two measured: the third is still part
// of the form, so its cut is no gouge, and the list says what was left out.
TEST(FormIntent, ALongListIsMeasuredInPartAndJudgedWhole) {
    FormIntent form;
    sim::HeightField field(0.0, 0.0, 0.05, 800, 200, 0.0F, -10.0F);
    for (const double x : {5.0, 20.0, 35.0}) {
        sim::FormFeature hole;
        hole.x = x;
        hole.y = 5.0;
        hole.diameter = 6.0;
        hole.depth = 2.0;
        form.features.push_back(hole);
        for (std::int64_t r = 0; r < field.rows(); ++r) {
            for (std::int64_t c = 0; c < field.columns(); ++c) {
                if (std::hypot(field.xOf(c) - x, field.yOf(r) - 5.0) <= 3.0) {
                    field.rowData(r)[c] = -2.0F;
                }
            }
        }
    }
    sim::SimReport report;
    measurePart(field, form, {}, {1, 6.0}, report, {}, nullptr, 2);
    ASSERT_FALSE(report.measurements.empty());
    for (const sim::Measurement& m : report.measurements) {
        EXPECT_LT(m.feature, 2u) << "only the first two are measured";
    }
    EXPECT_FALSE(report.gouge) << "the third hole is the form's, not a gouge";
    EXPECT_EQ(measuredFewerText(form, report, 2), "测量了 2 个特征，未测量 1 个（共 3 个）");
    EXPECT_EQ(measuredFewerText(form, report, 3), std::nullopt);
}

// What an operation makes is its declaration, not its name: a window that
// declares a taper from its fields is measured as one, and a window that
// declares nothing is measured about the program's local zeros instead.
TEST(FormIntent, AnOperationIsMeasuredAsItDeclares) {
    constexpr FeatureFields kTaper{.makes = Makes::Taper,
                                   .diameter = "circleDiameter",
                                   .angle = "taperAngle",
                                   .toolDiameter = "cutter"};
    Operation op = *findOperation("circle-hole");
    op.makes = &kTaper;
    const FieldValues fields = {{"coordX", "100."},   {"coordY", "-50.5"}, {"circleDiameter", "30"},
                                {"taperAngle", "60"}, {"cutter", "8"},     {"finalDepth", "12"},
                                {"depthPerCut", "2"}, {"startDepth", "1"}};
    const FormIntent intent = formIntent(op, fields, {});
    ASSERT_EQ(intent.features.size(), 1u);
    const sim::FormFeature& f = intent.features[0];
    EXPECT_EQ(f.kind, sim::FeatureKind::Taper);
    EXPECT_DOUBLE_EQ(f.x, 100.0);
    EXPECT_DOUBLE_EQ(f.y, -50.5);
    EXPECT_DOUBLE_EQ(f.diameter, 30.0);
    EXPECT_DOUBLE_EQ(f.angle, 60.0);
    EXPECT_DOUBLE_EQ(f.depth, 12.0);
    EXPECT_DOUBLE_EQ(f.stepDown, 2.0);
    EXPECT_DOUBLE_EQ(f.startDepth, 1.0);
    EXPECT_DOUBLE_EQ(intent.toolDiameter, 8.0);

    op.makes = nullptr;
    EXPECT_TRUE(formIntent(op, fields, {}).features.empty());
}

// Every operation says what it makes, and each size it reads comes from a
// field of its own form: a misspelt name would measure against 0.
TEST(FormIntent, EveryOperationDeclaresItsFeatureFromItsOwnFields) {
    for (const Operation* op : catalog()) {
        ASSERT_NE(op->makes, nullptr) << op->id;
        const FeatureFields& m = *op->makes;
        for (const std::string_view name :
             {m.diameter, m.innerDiameter, m.outerDiameter, m.angle, m.toolDiameter, m.toolRadius,
              m.planeHeight, m.pitch, m.pointAngle, m.pointWidth, m.toFullDiameter, m.length,
              m.passStep, m.passCount, m.depth, m.stepDown, m.startDepth}) {
            const bool own = std::any_of(op->fields.begin(), op->fields.end(),
                                         [&](const Field& f) { return f.name == name; });
            EXPECT_TRUE(name.empty() || own) << op->id << ": " << name;
        }
    }
}

}  // namespace
}  // namespace tesmara
