#include "sim/simulation.hpp"

#include <algorithm>

#include "sim/move_record.hpp"

namespace tesmara::sim {

// Through the compact record, as the window keeps its moves: every part is
// cut from the same numbers.
void MoveRecorder::move(const check::Segment& segment, const check::Place& place) {
    // The round trip narrows values to float, so a recorded segment keeps only what MoveRecord
    // holds: arc radius and start angle are rebuilt, and other segment fields stay default.
    m_into.moves.push_back({MoveRecord::of(segment, place).segment(), place});
}

void MoveRecorder::end(check::EndReason reason, std::int64_t blocksExecuted) {
    m_into.end = reason;
    m_into.blocksExecuted = blocksExecuted;
}

void Tee::block(const check::Place& p) {
    each([&](check::MoveSink& l) { l.block(p); });
}
void Tee::variable(int number, double value, const check::Place& p) {
    each([&](check::MoveSink& l) { l.variable(number, value, p); });
}
void Tee::modes(const check::Modes& modes, const check::Place& p) {
    each([&](check::MoveSink& l) { l.modes(modes, p); });
}
void Tee::move(const check::Segment& s, const check::Place& p) {
    each([&](check::MoveSink& l) { l.move(s, p); });
}
void Tee::toolChange(int tool, const check::Place& p) {
    each([&](check::MoveSink& l) { l.toolChange(tool, p); });
}
void Tee::dwell(double seconds, const check::Place& p) {
    each([&](check::MoveSink& l) { l.dwell(seconds, p); });
}
void Tee::end(check::EndReason reason, std::int64_t blocks) {
    each([&](check::MoveSink& l) { l.end(reason, blocks); });
}
void Tee::command(const check::BlockCommand& c, const check::Place& p) {
    // Commands reach only sinks that ask for them; the Tee itself hears them when any listener
    // does.
    each([&](check::MoveSink& l) {
        if (l.hearsCommands()) {
            l.command(c, p);
        }
    });
}
void Tee::commandDone(const check::Place& p) {
    each([&](check::MoveSink& l) {
        if (l.hearsCommands()) {
            l.commandDone(p);
        }
    });
}
bool Tee::hearsCommands() const {
    return std::any_of(m_listeners.begin(), m_listeners.end(),
                       [](const check::MoveSink* l) { return l->hearsCommands(); });
}

MoveList recordMoves(const check::CompiledText& text, const check::CheckOptions& options) {
    MoveList list;
    check::CheckResult result;
    // The check result is dropped here; only the moves are returned.
    recordMoves(text, options, list, result);
    return list;
}

void recordMoves(const check::CompiledText& text, const check::CheckOptions& options,
                 MoveList& list, check::CheckResult& result) {
    list.tools = options.tools;
    MoveRecorder recorder(list);
    // The tool centre: compensation applied where the table gives the radius.
    check::ToolCentre centre(options.tools, recorder);
    // The checker reports to the tool centre alone, which was handed the recorder at construction.
    check::MoveSink* const listeners[] = {&centre};
    check::run(text, options, result, listeners);
}

void recordMoves(const check::CompiledText& text, const check::CheckOptions& options,
                 const ToolShape& standIn, MoveList& list, check::CheckResult& result) {
    recordMoves(text, options, list, result);
    std::vector<int> used;
    for (const SimMove& m : list.moves) {
        // Only runs of the same tool are collapsed, so moves with tools 1, 1, 2, 1 give used = {1,
        // 2, 1}.
        if (used.empty() || used.back() != m.segment.tool) {
            used.push_back(m.segment.tool);
        }
    }
    const std::optional<check::ToolTable> completed = withStandIns(options.tools, used, standIn);
    // None means every used tool already has a shape, so the first run stands as it is.
    if (!completed) {
        return;
    }
    // Run again with the offsets the stand-ins give.
    check::CheckOptions stoodIn = options;
    stoodIn.tools = *completed;
    // Both are reset because the recorder appends, and a second run on the old list would hold
    // every move twice.
    list = MoveList{};
    result = check::CheckResult{};
    recordMoves(text, stoodIn, list, result);
    list.tools = options.tools;
}

std::optional<check::ToolTable> withStandIns(const check::ToolTable& given,
                                             const std::vector<int>& used,
                                             const ToolShape& standIn) {
    check::ToolTable completed = given;
    for (const int tool : used) {
        if (!toolShape(completed, tool)) {
            completed.tools.push_back({tool, standIn.diameter, 0, standIn.cornerRadius});
        }
    }
    if (completed.tools.size() == given.tools.size()) {
        return std::nullopt;
    }
    return completed;
}

}  // namespace tesmara::sim
