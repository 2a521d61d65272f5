#include "check/report.hpp"

#include <algorithm>
#include <cmath>

#include "base/table_text.hpp"
#include "base/utf8.hpp"

#include "check/text/format.hpp"
#include "check/text/report_phrases.hpp"

namespace tesmara::check {

namespace {

// G-code's "202." reads as a typing slip in a Chinese sentence with a unit.
std::string numberText(double value, int decimals, Language language) {
    return language == Language::Chinese ? formatShort(value, decimals)
                                         : formatNumber(value, decimals);
}

std::string listText(const std::vector<int>& numbers, char letter, Language language) {
    std::string out;
    for (const int n : numbers) {
        out += (out.empty() ? std::string() : phrase(Phrase::ListSeparator, language)) + letter +
               std::to_string(n);
    }
    return out.empty() ? phrase(Phrase::None, language) : out;
}

std::string jsonPoint(const Point3& p) {
    return "{\"x\":" + formatShort(p.x, 4) + ",\"y\":" + formatShort(p.y, 4) +
           ",\"z\":" + formatShort(p.z, 4) + "}";
}

std::string circleText(const CircleCut& c, Language language) {
    std::string out =
        phrase(Phrase::Circle, language,
               {formatShort(c.x, 3), formatShort(c.y, 3), placeText(c.program, c.line, 0, language),
                formatShort(c.toolDiameter, 3), formatShort(c.innerDiameter, 3),
                formatShort(c.outerDiameter, 3)});
    if (const std::optional<double> finished = c.finishedDiameter()) {
        out += phrase(c.toolInside ? Phrase::FinishedHole : Phrase::FinishedBoss, language,
                      {formatShort(*finished, 3)});
    }
    return out;
}

std::string summaryText(const CheckResult& result, const CheckOptions& options, Language language,
                        std::span<const std::string> timeLines) {
    const Summary& s = result.summary;
    const auto line = [language](Phrase p, std::vector<std::string> args) {
        return phrase(p, language, std::move(args)) + "\n";
    };
    std::string out = line(Phrase::BlocksExecuted, {std::to_string(s.blocksExecuted)});
    out += line(Phrase::FeedLength, {numberText(s.feedLength, 1, language)});
    out += line(Phrase::RapidLength, {numberText(s.rapidLength, 1, language)});
    for (const std::string& t : timeLines) {
        out += t + "\n";
    }
    out += s.endless ? line(Phrase::CycleTimeUnknown, {})
                     : line(Phrase::CycleTime, {durationText(s.cycleSeconds, language),
                                                formatShort(options.rapidRate)});
    out += line(Phrase::FeedExtents, {extentsText(s.feedExtents, language)});
    out += s.deepestZ ? line(Phrase::DeepestZ, {numberText(*s.deepestZ, 3, language)})
                      : line(Phrase::NoDepth, {});
    out += line(Phrase::Tools, {listText(s.toolsUsed, 'T', language)});
    for (const CircleCut& c : s.circles) {
        out += circleText(c, language) + "\n";
    }
    if (!s.registersWithoutRadius.empty()) {
        out += line(Phrase::NoRadius, {listText(s.registersWithoutRadius, 'D', language)});
    }
    if (s.programmedPath) {
        out += line(Phrase::ProgrammedPathTotals, {});
    }
    return out + line(s.ended ? Phrase::EndsNormally : Phrase::StopsEarly, {});
}

std::string jsonCircle(const CircleCut& c) {
    const std::optional<double> finished = c.finishedDiameter();
    return "{\"x\":" + formatShort(c.x, 4) + ",\"y\":" + formatShort(c.y, 4) +
           ",\"program\":" + std::to_string(c.program) + ",\"line\":" + std::to_string(c.line) +
           ",\"toolDiameter\":" + formatShort(c.toolDiameter, 4) +
           ",\"innerDiameter\":" + formatShort(c.innerDiameter, 4) +
           ",\"outerDiameter\":" + formatShort(c.outerDiameter, 4) +
           (finished ? ",\"finishedDiameter\":" + formatShort(*finished, 4) : std::string()) + "}";
}

}  // namespace

// A year of machining is no cycle time; a huge number typed in a field is.
constexpr double kLongestHours = 10000;

bool durationTooLong(double seconds) {
    return !(seconds < kLongestHours * 3600);
}

std::string durationText(double seconds, Language language) {
    if (durationTooLong(seconds)) {
        return phrase(Phrase::OverHours, language, {formatShort(kLongestHours, 0)});
    }
    const double total = std::round(seconds);
    if (total < 60) {
        return phrase(Phrase::Seconds, language, {formatShort(total, 0)});
    }
    const double minutes = std::floor(total / 60);
    const double rest = std::clamp(total - minutes * 60, 0.0, 59.0);
    if (minutes < 60) {
        return phrase(Phrase::MinutesSeconds, language,
                      {formatShort(minutes, 0), formatShort(rest, 0)});
    }
    const double hours = std::floor(minutes / 60);
    return phrase(
        Phrase::HoursMinutesSeconds, language,
        {formatShort(hours, 0), formatShort(std::clamp(minutes - hours * 60, 0.0, 59.0), 0),
         formatShort(rest, 0)});
}

std::string extentsText(const Extents& e, Language language) {
    if (!e.valid) {
        return phrase(Phrase::None, language);
    }
    return phrase(Phrase::Extents, language,
                  {numberText(e.min.x, 3, language), numberText(e.max.x, 3, language),
                   numberText(e.min.y, 3, language), numberText(e.max.y, 3, language),
                   numberText(e.min.z, 3, language), numberText(e.max.z, 3, language)});
}

std::string placeText(int program, int line, int column, Language language) {
    const std::string where = column > 0 ? phrase(Phrase::LineAndColumn, language,
                                                  {std::to_string(line), std::to_string(column)})
                                         : phrase(Phrase::Line, language, {std::to_string(line)});
    return program != 0 ? "O" + std::to_string(program) + " " + where : where;
}

std::string whereText(const Diagnostic& d, Language language) {
    return placeText(d.program, d.line, d.column, language);
}

std::string textReport(const CheckResult& result, const CheckOptions& options, Language language,
                       std::span<const std::string> timeLines) {
    std::string out = summaryText(result, options, language, timeLines);
    for (const Diagnostic& d : result.diagnostics) {
        out +=
            phrase(
                Phrase::DiagnosticLine, language,
                {phrase(d.severity == Severity::Error ? Phrase::Error : Phrase::Warning, language),
                 whereText(d, language), renderMessage(d, language), std::string(codeId(d.code))}) +
            "\n";
    }
    return out;
}

std::string jsonReport(const CheckResult& result, const CheckOptions& options, Language language,
                       std::string_view machineTime) {
    const Summary& s = result.summary;
    std::string out = "{\"summary\":{";
    out += "\"blocksExecuted\":" + std::to_string(s.blocksExecuted);
    out += ",\"segments\":" + std::to_string(s.moves);
    out += ",\"feedLength\":" + formatShort(s.feedLength, 4);
    out += ",\"rapidLength\":" + formatShort(s.rapidLength, 4);
    out += ",\"cycleSeconds\":" + (s.endless ? "null" : formatShort(s.cycleSeconds, 2));
    out += ",\"rapidRate\":" + formatShort(options.rapidRate);
    if (!machineTime.empty()) {
        out += ",\"machineTime\":" + std::string(machineTime);
    }
    if (s.feedExtents.valid) {
        out += ",\"feedExtents\":{\"min\":" + jsonPoint(s.feedExtents.min) +
               ",\"max\":" + jsonPoint(s.feedExtents.max) + "}";
    }
    if (s.deepestZ) {
        out += ",\"deepestZ\":" + formatShort(*s.deepestZ, 4);
    }
    out += ",\"toolsUsed\":[";
    for (std::size_t i = 0; i < s.toolsUsed.size(); ++i) {
        out += (i ? "," : "") + std::to_string(s.toolsUsed[i]);
    }
    out += "],\"localOrigins\":[";
    for (std::size_t i = 0; i < s.localOrigins.size(); ++i) {
        out += (i ? "," : "") + jsonPoint(s.localOrigins[i]);
    }
    out += "],\"circles\":[";
    for (std::size_t i = 0; i < s.circles.size(); ++i) {
        out += (i ? "," : "") + jsonCircle(s.circles[i]);
    }
    out += "],\"registersWithoutRadius\":[";
    for (std::size_t i = 0; i < s.registersWithoutRadius.size(); ++i) {
        out += (i ? "," : "") + std::to_string(s.registersWithoutRadius[i]);
    }
    out += std::string("],\"programmedPath\":") + (s.programmedPath ? "true" : "false");
    out += std::string(",\"ended\":") + (s.ended ? "true" : "false") + "},\"diagnostics\":[";
    for (std::size_t i = 0; i < result.diagnostics.size(); ++i) {
        const Diagnostic& d = result.diagnostics[i];
        out += std::string(i ? "," : "") +
               "{\"severity\":" + (d.severity == Severity::Error ? "\"error\"" : "\"warning\"") +
               ",\"code\":" + jsonString(codeId(d.code)) +
               ",\"program\":" + std::to_string(d.program) + ",\"line\":" + std::to_string(d.line) +
               ",\"column\":" + std::to_string(d.column) +
               ",\"message\":" + jsonString(renderMessage(d, language)) + "}";
    }
    return out + "]}\n";
}

}  // namespace tesmara::check
