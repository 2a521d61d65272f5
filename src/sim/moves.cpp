#include "sim/simulation.hpp"

#include <algorithm>

#include "sim/move_record.hpp"

namespace tesmara::sim {

// Through the compact record, as the window keeps its moves: every part is
// cut from the same numbers.
void MoveRecorder::move(const check::Segment& segment, const check::Place& place) {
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
