#include "sim/simulation.hpp"

namespace tesmara::sim {

void MoveRecorder::move(const check::Segment& segment, const check::Place& place) {
    m_into.moves.push_back({segment, place});
}

void MoveRecorder::end(check::EndReason reason, std::int64_t blocksExecuted) {
    m_into.end = reason;
    m_into.blocksExecuted = blocksExecuted;
}

MoveList recordMoves(const check::CompiledText& text, const check::CheckOptions& options) {
    MoveList list;
    check::CheckResult result;
    recordMoves(text, options, list, result);
    return list;
}

void recordMoves(const check::CompiledText& text, const check::CheckOptions& options,
                 MoveList& list, check::CheckResult& result) {
    list.tools = options.tools;
    MoveRecorder recorder(list);
    // The tool centre: compensation applied where the table gives the radius.
    check::ToolCentre centre(options.tools, recorder);
    check::MoveSink* const listeners[] = {&centre};
    check::run(text, options, result, listeners);
}

void recordMoves(const check::CompiledText& text, const check::CheckOptions& options,
                 const ToolShape& standIn, MoveList& list, check::CheckResult& result) {
    recordMoves(text, options, list, result);
    check::CheckOptions completed = options;
    for (const SimMove& m : list.moves) {
        const int tool = m.segment.tool;
        if (!toolShape(completed.tools, tool)) {
            completed.tools.tools.push_back({tool, standIn.diameter, 0, standIn.cornerRadius});
        }
    }
    if (completed.tools.tools.size() == options.tools.tools.size()) {
        return;
    }
    // Run again with the offsets the stand-ins give.
    list = MoveList{};
    result = check::CheckResult{};
    recordMoves(text, completed, list, result);
    list.tools = options.tools;
}

}  // namespace tesmara::sim
