#include "check/text/report_phrases.hpp"

namespace tesmara::check {

namespace {

constexpr TextRow<Phrase> kPhrases[] = {
    {Phrase::BlocksExecuted, "blocks executed: {0}", "执行程序段：{0}"},
    {Phrase::FeedLength, "feed length: {0} mm", "切削长度：{0} mm"},
    {Phrase::RapidLength, "rapid length: {0} mm", "快移长度：{0} mm"},
    {Phrase::CycleTime, "feed time at F: {0} (rapids at {1} mm/min, acceleration ignored)",
     "按 F 进给时间：约 {0}（快移按 {1} mm/min，不计加减速）"},
    {Phrase::CycleTimeUnknown, "cycle time: unknown, the program does not end",
     "加工时间：未知，程序不会结束"},
    {Phrase::FeedExtents, "feed extents: {0}", "切削范围：{0}"},
    {Phrase::Extents, "X {0} to {1}, Y {2} to {3}, Z {4} to {5}",
     "X {0}～{1} mm，Y {2}～{3} mm，Z {4}～{5} mm"},
    {Phrase::DeepestZ, "deepest Z: {0}", "最深 Z：{0} mm"},
    {Phrase::NoDepth, "deepest Z: none", "最深 Z：无"},
    {Phrase::Tools, "tools: {0}", "刀具：{0}"},
    {Phrase::None, "none", "无"},
    {Phrase::ListSeparator, ", ", "、"},
    {Phrase::Circle, "circle at X{0} Y{1} ({2}), tool diameter {3}: swept diameter {4} to {5}",
     "圆 X{0} Y{1}（{2}）：刀具直径 {3} mm，扫过直径 {4}～{5} mm"},
    {Phrase::FinishedHole, ", finished hole diameter {0}", "，成孔直径 {0} mm"},
    {Phrase::FinishedBoss, ", finished boss diameter {0}", "，外圆直径 {0} mm"},
    {Phrase::NoRadius,
     "cutter compensation: no radius for {0} (give --tool-table); the programmed path is shown",
     "刀具半径补偿：没有 {0} 的半径（请用 --tool-table 给出刀具表）；给出的是编程路径"},
    {Phrase::EndsNormally, "the program ends normally", "程序正常结束"},
    {Phrase::StopsEarly, "the program stops early", "程序提前停止"},
    {Phrase::Error, "error", "错误"},
    {Phrase::Warning, "warning", "警告"},
    {Phrase::DiagnosticLine, "{0}: {1}: {2} [{3}]", "{0}：{1}：{2} [{3}]"},
    {Phrase::Line, "line {0}", "第 {0} 行"},
    {Phrase::LineAndColumn, "line {0}, column {1}", "第 {0} 行第 {1} 列"},
    {Phrase::Seconds, "{0} s", "{0} 秒"},
    {Phrase::MinutesSeconds, "{0} min {1} s", "{0} 分 {1} 秒"},
    {Phrase::HoursMinutesSeconds, "{0} h {1} min {2} s", "{0} 小时 {1} 分 {2} 秒"},
    {Phrase::TopView, "top view (X, Y)", "俯视 (X, Y)"},
    {Phrase::SideView, "side view (X, Z)", "侧视 (X, Z)"},
    {Phrase::SideViewStretched, "side view (X, Z, Z drawn {0} times larger)",
     "侧视 (X, Z)，Z 放大 {0} 倍"},
    {Phrase::SideViewShrunk, "side view (X, Z, Z drawn at 1/{0})", "侧视 (X, Z)，Z 缩小为 1/{0}"},
    {Phrase::PlotExtents, "feed X {0} to {1}, Y {2} to {3}, Z {4} to {5}; cycle {6}",
     "切削 X {0}～{1} mm，Y {2}～{3} mm，Z {4}～{5} mm；加工时间约 {6}"},
    {Phrase::NoFeedMoves, "no feed moves", "没有切削移动"},
    {Phrase::MovesDrawn, "first {0} of {1} moves drawn", "共 {1} 段移动，画出前 {0} 段"},
    {Phrase::ProgrammedPathTotals,
     "lengths and cycle time are of the programmed path, not the tool centre: a radius is unknown",
     "长度和加工时间按编程路径计算，而不是刀具中心路径：有刀具半径未知"},
    {Phrase::OverHours, "over {0} h: a value of the program is too large",
     "超过 {0} 小时：程序里有数值太大"},
    {Phrase::PlotFeedTime, " (feed time at F {0})", "（按 F 进给时间约 {0}）"},
    {Phrase::PlotExtentsFeedTime,
     "feed X {0} to {1}, Y {2} to {3}, Z {4} to {5}; feed time at F {6}",
     "切削 X {0}～{1} mm，Y {2}～{3} mm，Z {4}～{5} mm；按 F 进给时间约 {6}"},
};

static_assert(rowsIndexedByKey(kPhrases, kPhraseCount), "one row per phrase, indexed by it");

}  // namespace

std::string_view phraseTemplate(Phrase phrase, Language language) {
    return textOf(kPhrases, phrase, language);
}

std::string phrase(Phrase p, Language language, std::vector<std::string> args) {
    return fillTemplate(phraseTemplate(p, language), args);
}

}  // namespace tesmara::check
