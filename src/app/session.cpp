/*
 * Carries out what the operation and settings windows ask of an AppState: starting a run,
 * generating and checking a window's program, saving it, appending to and exporting the workspace,
 * and applying settings. startRun records any workspace problem. Every later workspace step here
 * then returns that problem as an error instead of touching the files, until the next start.
 * generate fills the window's program slot, which slotText and appendMainOnce use; an empty slot
 * gives nothing to check. Errors come back as message texts, and a call with several steps, such
 * as saveProgram, keeps going after a failed step and returns them all together.
 */
#include "app/session.hpp"

#include <algorithm>

#include "app/output.hpp"
#include "app/timed_check.hpp"
#include "files/system_reasons.hpp"
#include "files/system_text.hpp"
#include "program/layout.hpp"
#include "program/text.hpp"
#include "sim/simulation.hpp"
#include "workspace/subprograms.hpp"
#include "workspace/workspace_messages.hpp"

namespace tesmara {

namespace fs = std::filesystem;

namespace {

// Adds an error only when there is one, so callers can pass each step's optional result and carry
// on.
void collect(std::vector<std::string>& errors, std::optional<std::string> error) {
    if (error) {
        errors.push_back(std::move(*error));
    }
}

// The message joins the shown path and the failure's reason in the desktop language.
std::string cannotWrite(const fs::path& path, const FileFailure& failure) {
    return workspaceText(WorkspaceMessage::CannotWrite,
                         {shownText(pathText(path)), failureReason(failure, kDesktopLanguage)});
}

// `bytes` are file bytes already (see fileBytes).
std::optional<std::string> writeFile(const fs::path& path, std::string_view bytes) {
    if (const auto failure = writeFileAtomically(path, bytes)) {
        return cannotWrite(path, *failure);
    }
    return std::nullopt;
}

std::string unusableWorkspace(const std::string& problem) {
    return workspaceText(WorkspaceMessage::WorkspaceUnusable, {problem});
}

// The number in the message is read from the subprogram's own text.
std::string numberTaken(const AppState& state, std::string_view subprogram) {
    return workspaceText(
        WorkspaceMessage::SubprogramNumberTaken,
        {pathText(state.workspace.subprogramFile()), std::string(subprogramNumber(subprogram))});
}

// A multi-hole window's subprogram for the workspace, with the workspace
// ending: nothing when the same one is there already, an error when its
// number belongs to another program there.
struct SubprogramPlan {
    std::optional<std::string> append;
    std::optional<std::string> error;
};

// A recorded workspace problem stops the plan before any file is read. Otherwise the subprograms
// the workspace already holds are read, and fitSubprogram decides among three outcomes.
SubprogramPlan planSubprogram(const AppState& state, const Operation& op,
                              const FieldValues& fields) {
    if (state.workspaceProblem) {
        return {std::nullopt, unusableWorkspace(*state.workspaceProblem)};
    }
    std::string collected;
    if (auto error = state.workspace.readSubprograms(collected)) {
        return {std::nullopt, std::move(error)};
    }
    std::string subprogram = fileBytes(workspaceSubprogram(op, fields, state.settings));
    switch (fitSubprogram(collected, subprogram)) {
        case SubprogramFit::New:
            return {std::move(subprogram), std::nullopt};
        // The same subprogram is there already: neither an append nor an error.
        case SubprogramFit::AlreadyThere:
            return {};
        case SubprogramFit::NumberTaken:
            return {std::nullopt, numberTaken(state, subprogram)};
    }
    return {};
}

}  // namespace

// Several start errors become one problem text joined by line breaks, so "A" and "B" give "A\nB".
// The old problem is cleared first, so a clean start lifts it.
RunStart startRun(AppState& state) {
    const WorkspaceStart start = state.workspace.start();
    RunStart report{start.errors, std::nullopt};
    state.workspaceProblem.reset();
    if (!start.errors.empty()) {
        std::string problem;
        for (const std::string& error : start.errors) {
            problem += (problem.empty() ? "" : "\n") + error;
        }
        state.workspaceProblem = problem;
    }
    if (start.backedUp) {
        report.notice = workspaceText(WorkspaceMessage::BackupKept,
                                      {pathText(state.workspace.backupMainFile()),
                                       pathText(state.workspace.backupSubprogramFile())});
    }
    // The settings go back to their defaults whatever the workspace did.
    state.settings = GlobalSettings{};
    return report;
}

bool holdsUnexportedPrograms(const AppState& state) {
    if (state.workspaceProblem) {
        return false;  // the files are not this run's
    }
    return holdsPrograms(state.workspace.read().texts);
}

void openWindow(AppState& state, const Operation& op) {
    // Only multi-hole windows keep holes to forget.
    if (op.multiHole != nullptr) {
        state.window(op).holes.resetOnOpening();
    }
}

void closeWindow(AppState& state, const Operation& op) {
    state.window(op).appendLatch = 0;
}

const std::string& generate(AppState& state, const Operation& op, FieldValues& fields, bool header,
                            bool trailer) {
    // The holes as they are now are copied into a shared list that the form intent holds. Holes
    // added later therefore do not change what the generated program is measured against.
    WindowState& window = state.window(op);
    window.programSlot =
        generateOperation(op, fields, state.settings, header, trailer, window.holes.values());
    window.generatedHoles = std::make_shared<const std::vector<Hole>>(window.holes.holes);
    window.form = SharedFormIntent(op, fields, window.generatedHoles);
    // Only a multi-hole window's called subprogram is worked out anew here.
    if (op.multiHole != nullptr) {
        window.calledSubprogram = workspaceSubprogram(op, fields, state.settings);
    }
    return window.programSlot;
}

std::optional<SlotText> slotText(AppState& state, const Operation& op) {
    const WindowState& window = state.window(op);
    if (window.programSlot.empty()) {
        return std::nullopt;
    }
    // Sized once: a hundred thousand holes make a slot of megabytes.
    std::string text;
    text.reserve(window.programSlot.size() + kLineBreak.size() + window.calledSubprogram.size());
    text += window.programSlot;
    // The slot ends with a line break, so the subprogram starts on a line of its own. The lines
    // are counted before the subprogram is added, so slotLines covers the slot alone.
    if (!text.ends_with('\n')) {
        text += kLineBreak;
    }
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    text += window.calledSubprogram;
    return SlotText{std::move(text), lines, state.machine, window.form};
}

check::CheckOptions previewOptions(const AppState& state) {
    // The run's preview options, with the tool table swapped for the operator's.
    check::CheckOptions options = state.previewOptions;
    options.tools = state.tools;
    return options;
}

SlotCheck checkSlotText(const SlotText& slot, const check::CheckOptions& options) {
    SlotCheck check;
    check.slotLines = slot.slotLines;
    // The block limit is raised for this text's length. A tool the table lacks is stood in for by
    // one derived from the form's tool.
    check.result =
        checkTimedOnCentre(slot.text, optionsForText(options, slot.text), slot.machine,
                           sim::standInTool(formTool(slot.form.intent())), check.machineTime);
    return check;
}

check::CheckOptions optionsForText(check::CheckOptions options, std::string_view text) {
    // The limit only ever rises: a text of 700,000 lines gets at least 5,600,000 blocks, while a
    // short text keeps the configured limit.
    const auto lines = static_cast<std::int64_t>(std::count(text.begin(), text.end(), '\n'));
    options.blockLimit = std::max(options.blockLimit, lines * kBlocksPerLine);
    return options;
}

std::optional<SlotCheck> checkProgramSlot(AppState& state, const Operation& op) {
    const std::optional<SlotText> slot = slotText(state, op);
    if (!slot) {
        return std::nullopt;
    }
    return checkSlotText(*slot, previewOptions(state));
}

std::string nextHole(AppState& state, const Operation& op, const FieldValues& fields) {
    // op.multiHole is dereferenced, so this is for multi-hole windows only.
    return addHole(state.window(op).holes, *op.multiHole, fields);
}

std::vector<std::string> saveProgram(AppState& state, const Operation& op, const fs::path& path,
                                     const FieldValues& fields) {
    std::vector<std::string> errors;
    // A failed subprogram plan or append is collected, and the program file is still written.
    if (op.multiHole != nullptr) {
        const SubprogramPlan plan = planSubprogram(state, op, fields);
        collect(errors, plan.error);
        if (plan.append) {
            collect(errors, state.workspace.appendSubprogram(*plan.append));
        }
    }
    const std::string bytes =
        savedFileBytes(op, state.window(op).programSlot, fields, state.settings);
    collect(errors, writeFile(path, fileBytes(bytes)));
    return errors;
}

std::optional<std::string> outputRefusal(const fs::path& path) {
    // Asks whether the file could be written, without writing it.
    if (const auto failure = writeRefusal(path)) {
        return cannotWrite(path, *failure);
    }
    return std::nullopt;
}

std::optional<std::string> appendMainOnce(AppState& state, const Operation& op,
                                          std::string_view outputBox) {
    // An empty box appends nothing and leaves the latch as it was.
    if (outputBox.empty()) {
        return std::nullopt;
    }
    WindowState& window = state.window(op);
    // The latch counts every call with a non-empty box; only the call that raises it from 0 to 1
    // appends. The first click goes 0→1 and appends, the second goes 1→2 and returns nothing.
    if (++window.appendLatch != 1) {
        return std::nullopt;
    }
    const std::string bytes = fileBytes(window.programSlot);
    auto error = state.workspace.appendMain(bytes);
    if (error) {
        window.appendLatch = 0;  // once the cause is fixed, "多出" may try again
    } else {
        // Recorded only after the append succeeds, under the operation's title.
        state.collected.record(bytes, std::string(op.title));
    }
    return error;
}

AppendReport appendToWorkspace(AppState& state, const Operation& op, std::string_view outputBox,
                               const FieldValues& fields) {
    using enum AppendReport::Main;
    using Sub = AppendReport::Subprogram;
    AppendReport report;
    // With a workspace problem the report carries that one error; main stays NotAdded and
    // subprogram stays None.
    if (state.workspaceProblem) {
        report.errors.push_back(unusableWorkspace(*state.workspaceProblem));
        return report;
    }
    std::optional<std::string> subprogram;
    if (op.multiHole != nullptr) {
        SubprogramPlan plan = planSubprogram(state, op, fields);
        // Returning before appendMainOnce keeps the main program out of the workspace as well.
        if (plan.error) {
            report.subprogram = Sub::NotAdded;
            report.errors.push_back(std::move(*plan.error));
            return report;
        }
        subprogram = std::move(plan.append);
        // NotAdded until the append below succeeds; no append planned means the same subprogram is
        // there already.
        report.subprogram = subprogram ? Sub::NotAdded : Sub::AlreadyThere;
    }
    // Read before appendMainOnce raises the latch, to tell a first add from a repeat.
    const bool addedBefore = state.window(op).appendLatch != 0;
    if (auto error = appendMainOnce(state, op, outputBox)) {
        report.errors.push_back(std::move(*error));
    } else {
        // A non-empty box with the latch at 0 gives Added, with the latch already raised
        // AddedBefore, and an empty box gives EmptyBox. On an error main stays NotAdded.
        report.main = outputBox.empty() ? EmptyBox : addedBefore ? AddedBefore : Added;
    }
    // The subprogram is appended whatever happened to the main program.
    if (subprogram) {
        auto error = state.workspace.appendSubprogram(*subprogram);
        report.subprogram = error ? Sub::NotAdded : Sub::Added;
        collect(report.errors, std::move(error));
    }
    return report;
}

std::vector<std::string> readForExport(AppState& state) {
    if (state.workspaceProblem) {
        return {unusableWorkspace(*state.workspaceProblem)};
    }
    WorkspaceRead read = state.workspace.read();
    // Kept in state for writeExport, so the file holds what was read here even if the workspace
    // changes before the path is chosen.
    state.exported = std::move(read.texts);
    return read.errors;
}

// The workspace files hold file bytes already; the export copies them as they are.
std::optional<std::string> writeExport(const AppState& state, const fs::path& path) {
    // A failed write returns early, so the workspace is not emptied.
    auto error = writeFile(path, consolidatedFile(state.exported.main, state.exported.subprograms));
    if (error) {
        return error;
    }
    // Each problem from emptying the workspace goes on its own line of one message.
    if (const std::vector<std::string> problems = state.workspace.reset(); !problems.empty()) {
        std::string joined;
        for (const std::string& problem : problems) {
            joined += (joined.empty() ? "" : "\n") + problem;
        }
        return workspaceText(WorkspaceMessage::NotEmptiedAfterExport, {pathText(path), joined});
    }
    return std::nullopt;
}

// Only the first point is looked at: "5." gives "5", "5.0" and "5" come back as they are, and
// "5.0." is kept whole because its first point is not last.
std::string shownSafeHeight(std::string_view stored) {
    const std::size_t point = stored.find('.');
    if (point == std::string_view::npos || point + 1 < stored.size()) {
        return std::string(stored);
    }
    return std::string(stored.substr(0, point));
}

std::optional<std::string> workOffsetNumber(std::string_view typed) {
    const auto first = typed.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    // Trailing blanks are trimmed too; a non-blank character exists here, so find_last_not_of
    // cannot be npos.
    std::string_view number = typed.substr(first, typed.find_last_not_of(' ') - first + 1);
    if (number.front() == 'G' || number.front() == 'g') {
        number.remove_prefix(1);
    }
    // "  g59 " gives "59"; "G5", "G60" and "G54.1" are refused by their length or digits.
    if (number.size() != 2 || number[0] != '5' || number[1] < '4' || number[1] > '9') {
        return std::nullopt;
    }
    return std::string(number);
}

void applySettings(AppState& state, std::string_view safeHeight, std::string_view workOffset) {
    // The values are stored as given, the safe height after ensureDecimalPoint; nothing here
    // checks them.
    state.settings.safeHeight = ensureDecimalPoint(safeHeight);
    state.settings.workOffset = std::string(workOffset);
}

}  // namespace tesmara
