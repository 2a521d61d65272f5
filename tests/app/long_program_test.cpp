// A program long enough to run past the usual block limit is checked to its
// end when its own length accounts for the blocks, and a short program that
// never ends is still stopped where it always was.
#include <gtest/gtest.h>

#include <string>

#include "app/session.hpp"

namespace tesmara {
namespace {

// `calls` calls of a six-block subprogram: seven blocks a call, fewer than
// eight a line of the program.
std::string manyCalls(int calls) {
    std::string text = "%\r\nO1\r\n";
    for (int i = 0; i < calls; ++i) {
        text += "M98 P100\r\n";
    }
    text += "M30\r\nO100\r\n#1=1\r\n#2=2\r\n#3=3\r\n#4=4\r\n#5=5\r\nM99\r\n%\r\n";
    return text;
}

TEST(LongProgram, RunsToItsEndWhileANeverEndingOneStops) {
    const check::CheckOptions usual;
    const int calls = static_cast<int>(usual.blockLimit / 6);
    const SlotCheck long_ = checkSlotText({manyCalls(calls), 1, {}, {}}, usual);
    EXPECT_TRUE(long_.result.summary.ended) << "past the usual limit, yet not endless";
    EXPECT_FALSE(long_.result.summary.endless);
    EXPECT_FALSE(long_.result.hasError());

    const SlotCheck endless =
        checkSlotText({"%\r\nO1\r\nN1 #1=#1+1\r\nGOTO1\r\nM30\r\n%\r\n", 1, {}, {}}, usual);
    EXPECT_TRUE(endless.result.summary.endless);
    EXPECT_TRUE(endless.result.hasError());
}

}  // namespace
}  // namespace tesmara
