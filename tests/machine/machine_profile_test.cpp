// The machine profile file: what it takes, and how a wrong value is refused.
#include <gtest/gtest.h>

#include "machine/machine_profile.hpp"

namespace tesmara {
namespace {

TEST(MachineProfile, ReadsItsOwnFileBackAndKeepsDefaultsForWhatItLeavesOut) {
    MachineProfile changed;
    changed.accelZ = 800;
    changed.toolChangeSeconds = 6.5;
    changed.lookAhead = 0;
    changed.link = {"/dev/ttyUSB1",
                    19200,
                    8,
                    link::Parity::Odd,
                    1,
                    link::FlowControl::RtsCts,
                    link::LineEnd::CrCrLf,
                    false,
                    0,
                    true,
                    true};
    EXPECT_EQ(parseMachineProfile(machineProfileText(changed)).profile, changed);
    changed.link.port = "COM3";
    changed.link.flow = link::FlowControl::None;
    changed.link.lineEnd = link::LineEnd::Lf;
    changed.link.parity = link::Parity::None;
    EXPECT_EQ(parseMachineProfile(machineProfileText(changed)).profile, changed);

    const MachineProfileRead read = parseMachineProfile(
        "# a small mill\r\n[machine]\n\n rapid_x = 24000  ; mm/min\naccel_y=1200.\n");
    ASSERT_TRUE(read.ok());
    MachineProfile expected;
    expected.rapidX = 24000;
    expected.accelY = 1200;
    EXPECT_EQ(read.profile, expected);
    EXPECT_EQ(read.profile.link, link::LinkSettings()) << "a file from before the link";
    EXPECT_EQ(parseMachineProfile("").profile, MachineProfile());

    const MachineProfileRead linked =
        parseMachineProfile("[machine]\nrapid_x = 24000\n[link]\nport = COM2\nbaud = 4800\n");
    ASSERT_TRUE(linked.ok());
    expected.accelY = MachineProfile().accelY;
    expected.link.port = "COM2";
    expected.link.baud = 4800;
    EXPECT_EQ(linked.profile, expected);
}

TEST(MachineProfile, RefusesAWrongValueNamingLineAndField) {
    struct Case {
        const char* text;
        int line;
        const char* english;
        const char* chinese;
    };
    const Case cases[] = {
        {"rapid_x = 24000\naccel_x = 0\n", 2,
         "line 2: accel_x (X acceleration): must be above 0 mm/s², not '0'",
         "第 2 行：accel_x（X 轴加速度）：必须大于 0 mm/s²，不能是“0”"},
        {"\n\n\naccel_z = -500", 4,
         "line 4: accel_z (Z acceleration): must be above 0 mm/s², not '-500'",
         "第 4 行：accel_z（Z 轴加速度）：必须大于 0 mm/s²，不能是“-500”"},
        {"rapid_y = 0", 1, "line 1: rapid_y (Y rapid rate): must be above 0 mm/min, not '0'",
         "第 1 行：rapid_y（Y 轴快移速度）：必须大于 0 mm/min，不能是“0”"},
        {"tool_change = -1", 1,
         "line 1: tool_change (tool change time): must not be below 0 s, not '-1'",
         "第 1 行：tool_change（换刀时间）：不能小于 0 秒，不能是“-1”"},
        {"look_ahead = 1.5", 1, "line 1: look_ahead (look-ahead): must be from 0 to 1, not '1.5'",
         "第 1 行：look_ahead（前瞻系数）：必须在 0 到 1 之间，不能是“1.5”"},
        {"accel_x = 2,000", 1, "line 1: accel_x (X acceleration): '2,000' is not a number",
         "第 1 行：accel_x（X 轴加速度）：“2,000”不是数字"},
        {"accel_x = 1e9", 1, "line 1: accel_x (X acceleration): '1e9' is more than 100000 mm/s²",
         "第 1 行：accel_x（X 轴加速度）：“1e9”超过 100000 mm/s²"},
        {"accel = 1000", 1,
         "line 1: 'accel' is not a machine value; they are: rapid_x, rapid_y, rapid_z, max_feed, "
         "accel_x, accel_y, accel_z, tool_change, spindle_start, look_ahead, port, baud, "
         "data_bits, parity, stop_bits, flow, eob, percent, feed, strip_comments, upper_case",
         "第 1 行：“accel”不是机床参数；可用的有：rapid_x, rapid_y, rapid_z, max_feed, accel_x, "
         "accel_y, accel_z, tool_change, spindle_start, look_ahead, port, baud, data_bits, "
         "parity, stop_bits, flow, eob, percent, feed, strip_comments, upper_case"},
        {"[link]\nbaud = 9601", 2,
         "line 2: baud (baud rate): takes 300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, "
         "115200, not '9601'",
         "第 2 行：baud（波特率）：只能是 300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, "
         "115200，不能是“9601”"},
        {"parity = mark", 1, "line 1: parity (parity): takes none, even, odd, not 'mark'",
         "第 1 行：parity（校验）：只能是 none, even, odd，不能是“mark”"},
        {"feed = 1001", 1, "line 1: feed (NUL feed characters): takes 0 … 1000, not '1001'",
         "第 1 行：feed（空白引导字符数）：只能是 0 … 1000，不能是“1001”"},
        {"percent = 1", 1,
         "line 1: percent (% before and after the program): takes yes, no, not '1'",
         "第 1 行：percent（程序前后的 %）：只能是 yes, no，不能是“1”"},
        {"port = COM1\nport = COM2", 2, "line 2: 'port' is given twice",
         "第 2 行：“port”出现了两次"},
        {"max_feed = 8000\nmax_feed = 9000", 2, "line 2: 'max_feed' is given twice",
         "第 2 行：“max_feed”出现了两次"},
        {"accel_x 1000", 1, "line 1: 'accel_x 1000' is not 'name = value'",
         "第 1 行：“accel_x 1000”不是“名称 = 数值”"},
        {"accel_x =", 1, "line 1: accel_x (X acceleration): '' is not a number",
         "第 1 行：accel_x（X 轴加速度）：“”不是数字"},
    };
    for (const Case& c : cases) {
        const MachineProfileRead read = parseMachineProfile(c.text);
        EXPECT_FALSE(read.ok()) << c.text;
        EXPECT_EQ(read.line, c.line) << c.text;
        EXPECT_EQ(profileProblemText(read, Language::English), c.english);
        EXPECT_EQ(profileProblemText(read, Language::Chinese), c.chinese);
    }
}

}  // namespace
}  // namespace tesmara
