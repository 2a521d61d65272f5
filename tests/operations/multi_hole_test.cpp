/*
 * Checks the multi-hole list kept in MultiHoleState. Each hole stores the texts of the block
 * template's fields, and the joined blocks make up holeList. The first hole's X and Y are copied
 * out with a point added. Adds, edits, pattern adds, moves and removals can be undone one by one.
 * An opening clears the list and the counter but keeps the first-hole coordinates. buildSubprogram
 * frames the body template with a number, a safe height and an ending.
 */
#include "operations/multi/multi_hole.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace tesmara {
namespace {

// The block sets #30 and #31 from a hole's X and Y and calls the subprogram, while the body moves
// by G52 to those variables; feedRate is a field of the body only.
constexpr Piece kBlock[] = {lit("{&}#30="),  field("coordX"), lit("{&}#31="),
                            field("coordY"), lit("{&}M98 P"), field("subprogramNumber")};
constexpr Piece kBody[] = {lit("{&}G52 X#30 Y#31{&}F"), field("feedRate"), lit("{&}G0 Z")};
const MultiHole kMulti{kBlock, kBody, "标签12"};

TEST(AddHole, JoinsBlocksCountsAndLatchesTheFirstHole) {
    MultiHoleState state;
    EXPECT_EQ(
        addHole(state, kMulti, {{"coordX", "10"}, {"coordY", "2.5"}, {"subprogramNumber", "7"}}),
        "1");
    // A field missing from the values joins as empty text, so this hole's block has nothing after
    // #31=.
    EXPECT_EQ(addHole(state, kMulti, {{"coordX", "20"}, {"subprogramNumber", "8"}}), "2");
    EXPECT_EQ(state.values().holeList, "{&}#30=10{&}#31=2.5{&}M98 P7{&}#30=20{&}#31={&}M98 P8");
    // "10" is kept as "10." while "2.5" keeps its form, so a point is added only to a text that
    // lacks one.
    EXPECT_EQ(state.firstHoleX, "10.");
    EXPECT_EQ(state.firstHoleY, "2.5");
    EXPECT_EQ(state.holeCounter, 2);
    EXPECT_EQ(state.firstHoleLatch, 2);

    state.resetOnOpening();
    EXPECT_EQ(state.values().holeList, "");
    EXPECT_EQ(state.holeCounter, 0);
    EXPECT_EQ(state.firstHoleX, "10.") << "first-hole coordinates outlive the opening";

    // With no values at all, the first hole's empty X and Y become just ".".
    EXPECT_EQ(addHole(state, kMulti, {}), "1");
    EXPECT_EQ(state.firstHoleX, ".");
    EXPECT_EQ(state.firstHoleY, ".");
    EXPECT_EQ(state.values().holeList, "{&}#30={&}#31={&}M98 P");
}

// Each step changes the list; the joined blocks and the first hole follow it.
// An emptied list keeps the first-hole coordinates it had last, as an opening does.
TEST(HoleList, EditsKeepBlocksAndFirstHoleInListOrder) {
    MultiHoleState state;
    const auto hole = [](const char* x, const char* y, const char* p) {
        return FieldValues{
            {"coordX", x}, {"coordY", y}, {"subprogramNumber", p}, {"feedRate", "9"}};
    };
    struct Step {
        const char* what;
        std::function<bool()> change;
        const char* list;
        const char* firstX;
        const char* firstY;
    };
    // The steps run in order on one state, so each expected list follows from the one before;
    // moveHole takes an index and a signed offset.
    const Step steps[] = {
        {"add", [&] { return addHole(state, kMulti, hole("10", "2.5", "7")) == "1"; },
         "{&}#30=10{&}#31=2.5{&}M98 P7", "10.", "2.5"},
        {"add", [&] { return addHole(state, kMulti, hole("20", "", "8")) == "2"; },
         "{&}#30=10{&}#31=2.5{&}M98 P7{&}#30=20{&}#31={&}M98 P8", "10.", "2.5"},
        {"edit first", [&] { return replaceHole(state, kMulti, 0, hole("-1.5", "3", "7")); },
         "{&}#30=-1.5{&}#31=3{&}M98 P7{&}#30=20{&}#31={&}M98 P8", "-1.5", "3."},
        {"pattern",
         [&] {
             // The pattern adds one hole at 5., 6.; its own subprogramNumber 4 overrides the 9 of
             // the shared values.
             addHoles(state, kMulti, hole("", "", "9"),
                      {{"5.", "6.", {{"subprogramNumber", "4"}}}});
             return true;
         },
         "{&}#30=-1.5{&}#31=3{&}M98 P7{&}#30=20{&}#31={&}M98 P8{&}#30=5.{&}#31=6.{&}M98 P4", "-1.5",
         "3."},
        {"move last to top", [&] { return moveHole(state, 2, -2); },
         "{&}#30=5.{&}#31=6.{&}M98 P4{&}#30=-1.5{&}#31=3{&}M98 P7{&}#30=20{&}#31={&}M98 P8", "5.",
         "6."},
        {"move first down", [&] { return moveHole(state, 0, 1); },
         "{&}#30=-1.5{&}#31=3{&}M98 P7{&}#30=5.{&}#31=6.{&}M98 P4{&}#30=20{&}#31={&}M98 P8", "-1.5",
         "3."},
        {"delete first", [&] { return removeHole(state, 0); },
         "{&}#30=5.{&}#31=6.{&}M98 P4{&}#30=20{&}#31={&}M98 P8", "5.", "6."},
        {"undo the delete", [&] { return undoHoleChange(state); },
         "{&}#30=-1.5{&}#31=3{&}M98 P7{&}#30=5.{&}#31=6.{&}M98 P4{&}#30=20{&}#31={&}M98 P8", "-1.5",
         "3."},
        {"out of range",
         [&] {
             // Each call names an index beyond the three holes or a move past either end (index 2
             // down by 1, index 0 up by 1); all return false and the list stays as it was.
             return !removeHole(state, 3) && !moveHole(state, 2, 1) && !moveHole(state, 0, -1) &&
                    !replaceHole(state, kMulti, 9, {});
         },
         "{&}#30=-1.5{&}#31=3{&}M98 P7{&}#30=5.{&}#31=6.{&}M98 P4{&}#30=20{&}#31={&}M98 P8", "-1.5",
         "3."},
        {"delete all",
         [&] { return removeHole(state, 0) && removeHole(state, 0) && removeHole(state, 0); }, "",
         "20.", "."},
        {"undo back to the start",
         [&] {
             // Adds are undoable too, so undoing everything empties the list, which keeps the 10.,
             // 2.5 first hole it last held.
             while (undoHoleChange(state)) {
             }
             return state.undoStack.empty();
         },
         "", "10.", "2.5"},
    };
    for (const Step& step : steps) {
        EXPECT_TRUE(step.change()) << step.what;
        EXPECT_EQ(state.values().holeList, step.list) << step.what;
        EXPECT_EQ(state.firstHoleX, step.firstX) << step.what;
        EXPECT_EQ(state.firstHoleY, step.firstY) << step.what;
        // holeCounter has to equal the hole count after every step, failed calls and undos
        // included.
        EXPECT_EQ(state.holeCounter, static_cast<std::int32_t>(state.holes.size())) << step.what;
    }
}

TEST(HoleList, KeepsOnlyTheTextsTheBlockIsBuiltFrom) {
    MultiHoleState state;
    // feedRate is not a block field, so it is dropped, and the absent coordY is stored as empty
    // text.
    addHole(state, kMulti, {{"coordX", "1"}, {"feedRate", "200"}, {"subprogramNumber", "3"}});
    EXPECT_EQ(state.holes.at(0).texts(),
              (FieldValues{{"coordX", "1"}, {"coordY", ""}, {"subprogramNumber", "3"}}));
    EXPECT_EQ(holeFieldNames(kMulti),
              (std::vector<std::string_view>{"coordX", "coordY", "subprogramNumber"}));
}

// A hole keeps its texts packed; whatever their sizes, the block it gives is
// the one the template joins from the same texts, and the texts come back.
TEST(HoleList, PackedTextsGiveTheTemplatesBlock) {
    // coordX feeds two pieces, once through fieldWithPoint and once plain.
    constexpr Piece kPointBlock[] = {
        lit("{&}X"),     fieldWithPoint("coordX"),  lit(" Y"),         fieldWithPoint("coordY"),
        lit("{&}M98 P"), field("subprogramNumber"), lit(" (X again "), field("coordX"),
        lit(")")};
    const MultiHole multi{kPointBlock, kBody, "标签12"};
    const std::string longText(300, '7');
    // Texts range from empty to 20,000 characters, with non-ASCII among them, and all are added in
    // turn to one state.
    const FieldValues cases[] = {
        {{"coordX", "1"}, {"coordY", "2.5"}, {"subprogramNumber", "8000"}},
        {{"coordX", ""}, {"coordY", ""}, {"subprogramNumber", ""}},
        {{"coordX", longText}, {"coordY", std::string(127, '1')}, {"subprogramNumber", "孔"}},
        {{"coordX", std::string(20000, '3')}, {"coordY", "-0"}, {"subprogramNumber", "."}},
    };
    MultiHoleState state;
    std::string expected;
    for (const FieldValues& texts : cases) {
        addHole(state, multi, texts);
        // Each hole's expected block is the template joined directly from the same texts with
        // default settings.
        expected += joinPieces(kPointBlock, {texts, GlobalSettings{}});
        EXPECT_EQ(state.holes.back().texts(), texts);
        EXPECT_EQ(state.holes.back().text("coordY"), texts.at("coordY"));
        EXPECT_EQ(state.holes.back().text("feedRate"), "");
    }
    EXPECT_EQ(state.values().holeList, expected);
}

TEST(BuildSubprogram, FramesTheBodyWithNumberSafeHeightAndEnding) {
    const FieldValues fields{{"subprogramNumber", "9"}, {"feedRate", "200"}};
    // O and the subprogram number, the body with feedRate filled, the safe height after G0 Z, then
    // the G52 reset, M99 and, for a File ending, a final %.
    EXPECT_EQ(buildSubprogram(kMulti, fields, "30.", SubprogramEnding::File),
              "O9{&}G52 X#30 Y#31{&}F200{&}G0 Z30.{&}G52 X0 Y0{&}M99{&}%");
    // A Workspace ending drops the % but keeps the {&} before it; missing fields leave O and F
    // bare.
    EXPECT_EQ(buildSubprogram(kMulti, {}, "5.", SubprogramEnding::Workspace),
              "O{&}G52 X#30 Y#31{&}F{&}G0 Z5.{&}G52 X0 Y0{&}M99{&}");
}

}  // namespace
}  // namespace tesmara
