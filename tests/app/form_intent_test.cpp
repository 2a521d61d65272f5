// What a form asks of the part, as the preview and the sheet measure it: a
// multi-hole window's list gives a feature per hole, each with the texts
// that hole had, and the shared intent is worked out once however many
// threads ask for it.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tesmara
