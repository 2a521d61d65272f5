#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "program/language.hpp"

namespace tesmara::check {

// The words of the check report around the diagnostics: summary lines,
// places and durations, and the captions of a plot.
enum class Phrase {
    BlocksExecuted,
    FeedLength,
    RapidLength,
    CycleTime,
    CycleTimeUnknown,
    FeedExtents,
    Extents,
    DeepestZ,
    NoDepth,
    Tools,
    None,
    ListSeparator,
    Circle,
    FinishedHole,
    FinishedBoss,
    NoRadius,
    EndsNormally,
    StopsEarly,
    Error,
    Warning,
    DiagnosticLine,
    Line,
    LineAndColumn,
    Seconds,
    MinutesSeconds,
    HoursMinutesSeconds,
    TopView,
    SideView,
    SideViewStretched,
    SideViewShrunk,
    PlotExtents,
    NoFeedMoves,
    MovesDrawn,
    ProgrammedPathTotals,
    OverHours,
    PlotFeedTime,
    PlotExtentsFeedTime,
};

constexpr int kPhraseCount = static_cast<int>(Phrase::PlotExtentsFeedTime) + 1;

std::string_view phraseTemplate(Phrase phrase, Language language);

// The phrase in `language` with its placeholders filled.
std::string phrase(Phrase p, Language language, std::vector<std::string> args = {});

}  // namespace tesmara::check
