/*
 * Splits the workspace main file's text into a preamble and the programs collected in it, lets the
 * caller remove, move or replace programs, and writes both files back. splitWorkspace cuts before
 * each "M01" line that is followed by a tool change, moving the cut back over a header block that
 * stands just above it. joinMain concatenates the preamble and the programs, so no byte is lost
 * between split and join. programFacts summarizes one program's bytes, and listEnds applies it to
 * the last program. replaceProgram may also grow the list's subprogram text, and
 * writeWorkspaceList writes the subprogram file before the main file.
 */
#include "workspace/workspace_list.hpp"

#include <algorithm>

#include "files/file_write.hpp"
#include "files/system_reasons.hpp"
#include "files/system_text.hpp"
#include "program/text.hpp"
#include "workspace/subprograms.hpp"
#include "workspace/workspace_messages.hpp"

namespace tesmara {

namespace {

// The lines of `text`, each without its line break.
std::vector<std::string_view> linesOf(std::string_view text) {
    // A line runs up to and including its '\n', or to the end of the text; then every trailing CR
    // and LF is dropped. So "A\r\nB" gives "A" and "B", "A\n" gives just "A", and empty text gives
    // no lines.
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        end = end == std::string_view::npos ? text.size() : end + 1;
        std::string_view line = text.substr(at, end - at);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        at = end;
    }
    return lines;
}

// Where each line starts in `text`.
std::vector<std::size_t> lineStarts(std::string_view text) {
    // Uses the same line boundaries as linesOf, so starts[i] is the byte offset of lines[i];
    // splitWorkspace relies on the two vectors matching index for index.
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < text.size();) {
        starts.push_back(at);
        const std::size_t end = text.find('\n', at);
        at = end == std::string_view::npos ? text.size() : end + 1;
    }
    return starts;
}

// The check on i + 1 keeps a final "M01" line from reading past the last line.
bool startsProgram(const std::vector<std::string_view>& lines, std::size_t i) {
    return lines[i] == "M01" && i + 1 < lines.size() &&
           (lines[i + 1].starts_with("M6 T") || lines[i + 1].starts_with("M06 T"));
}

// The header block's two lines, when they stand right before line `i`.
std::size_t withHeader(const std::vector<std::string_view>& lines, std::size_t i) {
    const std::vector<std::string_view> header = linesOf(kHeaderBlock);
    if (i >= header.size() && std::equal(header.begin(), header.end(),
                                         lines.begin() + static_cast<long>(i - header.size()))) {
        return i - header.size();
    }
    return i;
}

// "M30" and "M30 (end)" match but "M300" does not; indexing line[word.size()] stays in range
// because a line that starts with word and is not equal to it is longer.
bool isLine(std::string_view line, std::string_view word) {
    return line == word || (line.starts_with(word) && line[word.size()] == ' ');
}

}  // namespace

WorkspaceList splitWorkspace(const WorkspaceTexts& texts) {
    WorkspaceList list;
    list.subprograms = texts.subprograms;
    const std::string_view main = texts.main;
    const std::vector<std::string_view> lines = linesOf(main);
    const std::vector<std::size_t> starts = lineStarts(main);
    // Byte offsets where programs begin, kept strictly increasing so programs neither overlap nor
    // come out empty when a pulled-back header would reach an earlier cut.
    std::vector<std::size_t> cuts;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (startsProgram(lines, i)) {
            const std::size_t first = withHeader(lines, i);
            if (cuts.empty() || starts[first] > cuts.back()) {
                cuts.push_back(starts[first]);
            }
        }
    }
    // The end of the text closes the last program; when no program start is found, cuts holds only
    // this offset, so the whole text becomes the preamble and the list is empty.
    cuts.push_back(main.size());
    list.preamble = std::string(main.substr(0, cuts.front()));
    // Each program is the bytes between two cuts, line breaks included.
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        list.programs.emplace_back(main.substr(cuts[i], cuts[i + 1] - cuts[i]));
    }
    return list;
}

std::string joinMain(const WorkspaceList& list) {
    std::string main = list.preamble;
    for (const std::string& program : list.programs) {
        main += program;
    }
    return main;
}

ProgramFacts programFacts(std::string_view bytes) {
    ProgramFacts facts;
    const std::vector<std::string_view> lines = linesOf(bytes);
    const std::size_t header = linesOf(kHeaderBlock).size();
    // headed holds only when there are more lines than the header has and the first lines equal
    // it, i.e. withHeader at index header returns 0.
    const bool headed = lines.size() > header && withHeader(lines, header) == 0;
    for (std::size_t i = headed ? header : 0; i < lines.size() && facts.firstLines.size() < 3;
         ++i) {
        facts.firstLines.emplace_back(lines[i]);
    }
    // Every "M98 P" line counts as a hole, but subprogram keeps only the text after "M98 P" on the
    // last one; ends is set by such a line anywhere in the program, not only at its end.
    for (const std::string_view line : lines) {
        if (line.starts_with("M98 P")) {
            ++facts.holes;
            facts.subprogram = std::string(line.substr(5));
        }
        facts.ends = facts.ends || isLine(line, "M30") || isLine(line, "M02");
    }
    return facts;
}

bool listEnds(const WorkspaceList& list) {
    return !list.programs.empty() && programFacts(list.programs.back()).ends;
}

bool removeProgram(WorkspaceList& list, std::size_t index) {
    if (index >= list.programs.size()) {
        return false;
    }
    list.programs.erase(list.programs.begin() + static_cast<long>(index));
    return true;
}

// For A B C D, index 1 and offset 2 rotate B C D into C D B, giving A C D B; index 2 and offset -1
// rotate B C into C B. Bounds are checked before any iterator is formed.
bool moveProgram(WorkspaceList& list, std::size_t index, int offset) {
    const auto target = static_cast<long>(index) + offset;
    if (index >= list.programs.size() || target < 0 ||
        target >= static_cast<long>(list.programs.size()) || offset == 0) {
        return false;
    }
    const auto from = list.programs.begin() + static_cast<long>(index);
    if (offset < 0) {
        std::rotate(from + offset, from, from + 1);
    } else {
        std::rotate(from, from + 1, from + offset + 1);
    }
    return true;
}

Replacement replaceProgram(WorkspaceList& list, std::size_t index, std::string bytes,
                           std::string_view subprogram) {
    if (index >= list.programs.size()) {
        return {};
    }
    // The subprogram is added before the program is replaced; on NumberTaken the function returns
    // first, leaving both the program and the subprogram text as they were.
    if (!subprogram.empty()) {
        switch (fitSubprogram(list.subprograms, subprogram)) {
            case SubprogramFit::New:
                list.subprograms += subprogram;
                break;
            case SubprogramFit::AlreadyThere:
                break;
            case SubprogramFit::NumberTaken:
                return {false, std::string(subprogramNumber(subprogram))};
        }
    }
    list.programs[index] = std::move(bytes);
    return {true, {}};
}

std::vector<std::string> writeWorkspaceList(const Workspace& workspace, const WorkspaceList& list) {
    std::vector<std::string> errors;
    // The subprogram file comes first, and at most one error is ever returned.
    const std::pair<std::filesystem::path, std::string> files[] = {
        {workspace.subprogramFile(), list.subprograms},
        {workspace.mainFile(), joinMain(list)},
    };
    for (const auto& [path, bytes] : files) {
        if (const auto failure = writeFileAtomically(path, bytes)) {
            errors.push_back(workspaceText(
                WorkspaceMessage::CannotWrite,
                {shownText(pathText(path)), failureReason(*failure, kDesktopLanguage)}));
            break;  // the main file never calls a subprogram that was not written
        }
    }
    return errors;
}

}  // namespace tesmara
