#pragma once

#include <array>
#include <vector>

#include "check/check.hpp"
#include "check/path/move_store.hpp"
#include "check/path/planner.hpp"
#include "check/run/audience.hpp"
#include "check/run/evaluate.hpp"
#include "check/run/totals.hpp"
#include "check/run/warnings.hpp"

namespace tesmara::check {

// The M codes that end the run, call or return.
constexpr std::uint16_t kFlowCodes = mBit(30) | mBit(2) | mBit(98) | mBit(99);

// Runs a compiled text: the blocks in their order, the flow between them and
// the variables. What the moves mean to anyone is told to the listeners: its
// own (totals, warnings, stored moves), then the caller's.
class Machine {
public:
    // `listeners`: the caller's, nullptr when nobody listens.
    Machine(const CompiledText& text, const CheckOptions& options, CheckResult& result,
            MoveSink* listeners);
    void run();

private:
    struct Frame {
        int returnBlock;
        int repeatsLeft;
        int program;
        bool macro;  // G65 or G66: it has local variables of its own
    };
    using Locals = std::array<double, kLocalCount>;
    // A macro level's: the caller's locals, given back at its end, and its
    // own as the call gave them, which a repeat by L starts with again.
    struct MacroLevel {
        Locals caller;
        Locals given;
    };
    // G66: the call each move block at `depth` macro levels makes.
    struct ModalCall {
        int program;
        int repeats;
        int depth;
        Locals given;
    };

    bool admit(const Block& block);
    bool dispatch(const Block& block);
    bool condition(const Operand& operand, bool& holds);
    bool executeNc(const Block& block);
    bool readWords(const NcBlock& nc, Words& words);
    bool apply(const Block& block, const NcBlock& nc, const Words& words, double dwell,
               const double* squaredLengths);
    void account(const Block& block, Segment& segment, double squaredLength, bool warn = true);
    void applyCycle(const Block& block);
    bool assign(const Block& block);
    bool jump(const Block& block, const Operand& label);
    bool call(const Words& words);
    bool macroCall(const Block& block);
    bool readCall(const Block& block, int& program, int& repeats, Locals& given);
    bool enterMacro(int program, int repeats, const Locals& given, int returnBlock);
    bool callAfterMove();
    void leaveMacro();
    bool assignIndirect(const Block& block, double value);
    void setUpSystemVariables();
    void refreshSystemVariables();
    bool setSystemVariable(const Block& block, int number, double value);
    bool setData(const NcBlock& nc, const Words& words);
    bool giveBack(const Words& words);
    bool flow(const NcBlock& nc, const Words& words);
    bool fault(Message otherwise, std::vector<std::string> args = {});
    bool error(Message message, std::vector<std::string> args = {}, int column = 0);
    void finish();
    Place place(const Block& block) const {
        return {m_text.programs[block.program].number, block.line,
                m_result.summary.blocksExecuted - 1, m_result.summary.moves};
    }

    const CompiledText& m_text;
    const CheckOptions& m_options;
    CheckResult& m_result;
    std::vector<double> m_vars;
    Evaluator m_eval;
    // The committed modes and the next block's, built apart: a block that
    // fails its checks changes nothing, and committing one swaps them.
    ModalState m_states[2];
    ModalState* m_state = &m_states[0];
    Planner m_planner;
    Planned m_planned;  // the moves of the executing block
    std::vector<Frame> m_frames;
    std::vector<MacroLevel> m_macroLevels;  // one for each macro frame, in order
    std::vector<ModalCall> m_modalCalls;    // G66 calls, the innermost last
    std::vector<int> m_loops;  // the innermost WHILE around each block, once a label is computed
    Warnings m_warnings;
    // The run's own listeners, told directly: every move reaches them.
    Totals m_totals;
    MoveWarnings m_moveWarnings;
    MoveStore m_store;
    Audience m_audience;                 // the caller's listeners
    Place m_lastMove;                    // where the last move came from, also when it is not kept
    const std::int64_t m_workLimit;      // expression work past which the run does not end
    const bool m_commands;               // some listener hears each block's command
    double m_timerBase[2] = {0.0, 0.0};  // #3001 ms and #3002 hours when the run began
    int m_lastM = -1;                    // the last M code given, for #4113
    int m_pc = 0;
    int m_program = 0;
    int m_endBlock = 0;  // of the program m_program
    bool m_running = true;
    bool m_mainRepeated = false;  // M99 in the main program started it again
};

}  // namespace tesmara::check
