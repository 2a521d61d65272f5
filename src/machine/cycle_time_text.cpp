/*
 * Turns a run's CycleTime into words and numbers: a one-line summary in English or Chinese, the
 * four parts alone, or a JSON object, and decides first whether the run has a time worth telling.
 * Each text is looked up in kTexts by key and language and then filled with fillTemplate's
 * numbered placeholders. Past what durationTooLong accepts, only the total is shown.
 */
#include "machine/cycle_time_text.hpp"

#include <algorithm>

#include "check/report.hpp"
#include "check/text/format.hpp"

namespace tesmara {

namespace {

enum class TimeText { OnDefaults, OnFile, Parts, TooLong };

// Placeholders: {0} the total, {1} the parts line, {2} the profile's source; OnDefaults leaves {2}
// out.
constexpr TextRow<TimeText> kTexts[] = {
    {TimeText::OnDefaults, "cycle time: about {0} on the default machine ({1})",
     "加工时间：约 {0}（默认机床参数；{1}）"},
    {TimeText::OnFile, "cycle time: about {0} on the machine of {2} ({1})",
     "加工时间：约 {0}（机床参数 {2}；{1}）"},
    {TimeText::Parts, "cutting {0}, rapid {1}, tool change {2}, other {3}",
     "切削 {0}，快移 {1}，换刀 {2}，其他 {3}"},
    {TimeText::TooLong, "cycle time: {0}", "加工时间：{0}"},
};

// TooLong is the last key, so its value plus one is the row count checked.
static_assert(rowsIndexedByKey(kTexts, static_cast<std::size_t>(TimeText::TooLong) + 1),
              "one row per text, indexed by it");

}  // namespace

// Past the longest time worth telling, the parts would each repeat that the
// program holds a value too large; it is said once.
bool cycleTimeKnown(const check::CheckResult& result) {
    // One FeedRateZero diagnostic anywhere makes the time unknown, as does an endless run.
    const auto feedless = [](const check::Diagnostic& d) {
        return d.code == check::Code::FeedRateZero;
    };
    return !result.summary.endless &&
           std::none_of(result.diagnostics.begin(), result.diagnostics.end(), feedless);
}

std::optional<CycleTime> knownCycleTime(const check::CheckResult& result, const CycleTime& time) {
    return cycleTimeKnown(result) ? std::optional(time) : std::nullopt;
}

std::string cycleTimeParts(const CycleTime& time, Language language) {
    if (check::durationTooLong(time.total())) {
        return check::durationText(time.total(), language);
    }
    const std::string args[] = {
        check::durationText(time.cutting, language), check::durationText(time.rapid, language),
        check::durationText(time.toolChange, language), check::durationText(time.other, language)};
    return fillTemplate(textOf(kTexts, TimeText::Parts, language), args);
}

std::string cycleTimeLine(const CycleTime& time, std::string_view source, Language language) {
    if (check::durationTooLong(time.total())) {
        const std::string args[] = {check::durationText(time.total(), language)};
        return fillTemplate(textOf(kTexts, TimeText::TooLong, language), args);
    }
    // The order follows {0}, {1} and {2}; for OnDefaults the source is passed but not used.
    const std::string args[] = {check::durationText(time.total(), language),
                                cycleTimeParts(time, language), std::string(source)};
    return fillTemplate(
        textOf(kTexts, source.empty() ? TimeText::OnDefaults : TimeText::OnFile, language), args);
}

std::string cycleTimeJson(const CycleTime& time) {
    // Two is passed to formatShort for each number, as in the header's 69.2.
    const auto number = [](double v) { return check::formatShort(v, 2); };
    return "{\"total\":" + number(time.total()) + ",\"cutting\":" + number(time.cutting) +
           ",\"rapid\":" + number(time.rapid) + ",\"toolChange\":" + number(time.toolChange) +
           ",\"other\":" + number(time.other) + "}";
}

}  // namespace tesmara
