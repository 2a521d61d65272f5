/*
 * Turns the generate options --holes, --dxf, --bolt-circle, --grid and --thread into changes to an
 * operation's form. applyHoleWord either fills the three thread fields from the thread table, or
 * gathers hole points from a CSV file, a DXF drawing or a pattern and hands them to addHoles.
 * Every read problem is written to `err` in the chosen language before it gives false. Points are
 * added only after the whole word has been read without a problem, so a failing word leaves
 * `holes` and `fields` as they were.
 */
#include "cli/hole_words.hpp"

#include <vector>

#include "app/import_problem_text.hpp"
#include "cli/options.hpp"
#include "files/system_text.hpp"
#include "holes/coordinate_text.hpp"
#include "holes/hole_files.hpp"
#include "holes/patterns.hpp"
#include "holes/thread_table.hpp"

namespace tesmara::cli {

namespace {

// Every message from this file starts with this prefix, so it reads as coming from the generate
// command.
constexpr std::string_view kPrefix = "tesmara-cli generate: ";

bool tellProblems(const HoleImport& read, std::string_view file, Language language,
                  std::ostream& err) {
    // Notes are printed first, then problems, each as "file:line: reason".
    for (const auto* list : {&read.notes, &read.problems}) {
        for (const ImportProblem& problem : *list) {
            err << kPrefix << shownText(file);
            // A line of 0 means the problem belongs to the file as a whole, so no ":line" is
            // written.
            if (problem.line > 0) {
                err << ":" << problem.line;
            }
            err << ": " << importProblemReason(problem, language) << "\n";
        }
    }
    // Only problems fail the read. A file with notes alone still gives its points.
    return read.problems.empty();
}

// Splits on every comma and keeps empty parts. "1,2,,3" gives "1", "2", "", "3", and an empty text
// gives one empty part.
std::vector<std::string> splitCommas(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t comma; (comma = text.find(',', start)) != std::string_view::npos;
         start = comma + 1) {
        parts.emplace_back(text.substr(start, comma - start));
    }
    // The piece after the last comma is always added, so n commas give n+1 parts and a trailing
    // comma adds a final empty part.
    parts.emplace_back(text.substr(start));
    return parts;
}

// What the pattern's value at `index` must be.
UsageText expectation(bool circle, std::size_t index) {
    using enum UsageText;
    if (circle) {
        // For a bolt circle, index 2 is DIAMETER and index 3 is COUNT. Index 0, 1 and the optional
        // START at 4 are plain numbers.
        return index == 2 ? PatternDiameter : (index == 3 ? PatternCount : PatternNumber);
    }
    // For a grid, indexes 4 and 5 are NX and NY, whose product the message limits to 1000. The
    // first four are plain numbers.
    return index >= 4 ? PatternGridCount : PatternNumber;
}

std::optional<std::vector<HolePoint>> patternPoints(const HoleWord& word, Language language,
                                                    std::ostream& err) {
    const bool circle = word.kind == HoleWord::Kind::BoltCircle;
    const std::vector<std::string> texts = splitCommas(word.value);
    std::size_t wrong = 0;
    std::vector<HolePoint> points;
    if (circle) {
        if (const auto pattern = readBoltCircle(texts, wrong)) {
            points = boltCirclePoints(*pattern);
        }
    } else if (const auto pattern = readGrid(texts, wrong)) {
        points = gridPoints(*pattern);
    }
    // Empty points count as a failure even when the pattern text was read.
    if (!points.empty()) {
        return points;
    }
    const std::string form =
        circle ? "--bolt-circle X,Y,DIAMETER,COUNT[,START]" : "--grid X,Y,DX,DY,NX,NY";
    // A `wrong` equal to the number of parts is reported as a wrong count of values. For example,
    // "--grid 0,0,5" would name its 3 values. Any smaller `wrong` names the part at that index and
    // what it should have been.
    err << kPrefix
        << (wrong == texts.size()
                ? usageText(UsageText::PatternValueCount, language,
                            {form, shownText(word.value), std::to_string(texts.size())})
                : usageText(UsageText::PatternValueWrong, language,
                            {form, shownText(texts[wrong]),
                             usageText(expectation(circle, wrong), language)}))
        << "\n";
    return std::nullopt;
}

bool fillThread(const HoleWord& word, const Operation& op, FieldValues& fields, Language language,
                std::ostream& err) {
    // An operation counts as a thread operation only if it has a threadPitch field.
    if (findField(op, "threadPitch") == nullptr) {
        err << kPrefix << usageText(UsageText::ThreadNotHere, language, {std::string(op.id)})
            << "\n";
        return false;
    }
    const auto thread = findThread(word.value);
    if (!thread) {
        err << kPrefix << usageText(UsageText::ThreadUnknown, language, {shownText(word.value)})
            << "\n";
        return false;
    }
    const ThreadTexts texts = threadTexts(*thread);
    // These three fields overwrite whatever was typed for them earlier. Later FIELD=TEXT words can
    // still change them, since the words are applied in order.
    fields["threadMajorDiameter"] = texts.majorDiameter;
    fields["threadPitch"] = texts.pitch;
    fields["threadMinorDiameter"] = texts.minorDiameter;
    return true;
}

}  // namespace

std::optional<HoleWord::Kind> holeWordKind(std::string_view option) {
    using enum HoleWord::Kind;
    // Only the exact option spelling matches. Anything else, including --diameter, gives nothing.
    if (option == "--holes")
        return Csv;
    if (option == "--dxf")
        return Dxf;
    if (option == "--bolt-circle")
        return BoltCircle;
    if (option == "--grid")
        return Grid;
    if (option == "--thread")
        return Thread;
    return std::nullopt;
}

bool applyHoleWord(const HoleWord& word, const Operation& op, FieldValues& fields,
                   MultiHoleState& holes, Language language, std::ostream& err) {
    // --thread is handled before the multi-hole test because it fills fields of single operations
    // too.
    if (word.kind == HoleWord::Kind::Thread) {
        return fillThread(word, op, fields, language, err);
    }
    if (op.multiHole == nullptr) {
        err << kPrefix << usageText(UsageText::HolesSingle, language, {std::string(op.id)}) << "\n";
        return false;
    }
    std::optional<std::vector<HolePoint>> points;
    if (word.kind == HoleWord::Kind::Csv || word.kind == HoleWord::Kind::Dxf) {
        std::optional<double> diameter;
        if (word.diameter) {
            // A diameter must lie in (0, kLargestCoordinate]. "0" or a negative number is out of
            // range. A text parseNumber refuses is reported as out of range only when
            // numberOutOfRange says so, otherwise as not a number.
            diameter = parseNumber(*word.diameter);
            const bool outOfRange = diameter ? *diameter <= 0.0 || *diameter > kLargestCoordinate
                                             : numberOutOfRange(*word.diameter);
            if (!diameter || outOfRange) {
                err << kPrefix
                    << usageText(
                           outOfRange ? UsageText::DiameterRange : UsageText::DiameterNotNumber,
                           language, {shownPiece(*word.diameter)})
                    << "\n";
                return false;
            }
        }
        // Only the DXF reader receives the diameter. The CSV reader is given the operation
        // instead.
        const HoleImport read = word.kind == HoleWord::Kind::Csv
                                    ? readHoleCsvFile(utf8Path(word.value), op)
                                    : readDxfHoles(utf8Path(word.value), diameter);
        // Points are taken only when tellProblems found no problems. Otherwise `points` stays
        // empty and the word fails.
        if (tellProblems(read, word.value, language, err)) {
            points = read.points;
        }
    } else {
        points = patternPoints(word, language, err);
    }
    if (!points) {
        return false;
    }
    // Reached only with a successful read, so a failing word never adds a partial set of holes.
    addHoles(holes, *op.multiHole, fields, *points);
    return true;
}

}  // namespace tesmara::cli
