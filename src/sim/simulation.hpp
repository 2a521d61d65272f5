#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "check/sink.hpp"
#include "sim/height_field.hpp"
#include "sim/tool_shape.hpp"

namespace tesmara::sim {

// The block of stock: its top is the work's Z0 unless given.
struct StockBox {
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    double top = 0.0;
    double bottom = 0.0;
};

// Whatever a caller may set; the defaults fit the operations' programs.
struct SimOptions {
    std::optional<StockBox> stock;  // none: the cut's extents plus `margin`
    std::optional<double> cell;     // mm; none: 0.05 or finer for a small part
    double margin = 5.0;            // mm around the cut, when the stock is not given
    double depthBelowCut = 5.0;     // mm of stock under the deepest cut, ditto
    std::int64_t maxCells = 16'000'000;
    // The tool of a move whose number the table does not know (a form's tool
    // diameter, or a nominal one the caller chooses).
    std::optional<ToolShape> defaultTool;
    // Stops before the first move of this block (Place::block); none: to the end.
    std::optional<std::int64_t> untilBlock;
    // Set by another thread to stop soon; the outcome then says so.
    const std::atomic<bool>* cancel = nullptr;
    // Called now and then with the moves done and the moves in all.
    std::function<void(std::size_t done, std::size_t total)> progress;
};

enum class FaultCode : std::uint8_t {
    RapidCutsMaterial,  // rapid-cuts-material
    CutBeyondFlutes,    // cut-beyond-flutes
    HolderHitsStock,    // holder-hits-stock
    Gouge,              // gouge: material removed outside the feature the form describes
};

// The code as it is printed, e.g. "rapid-cuts-material".
std::string_view faultCodeName(FaultCode code);

// One fault on the material, told once per code and program line.
struct Fault {
    FaultCode code = FaultCode::RapidCutsMaterial;
    std::int32_t program = 0;
    std::int32_t line = 0;
    std::int64_t block = 0;
    double x = 0.0;  // where, in work coordinates
    double y = 0.0;
    double depth = 0.0;  // mm of material too much, below what should stay
};

// One move as the simulation takes it: the tool centre (compensation applied)
// and the block that made it.
struct SimMove {
    check::Segment segment;
    check::Place place;
};

// What a run of the checker gave the simulation.
struct MoveList {
    std::vector<SimMove> moves;
    check::ToolTable tools;
    check::EndReason end = check::EndReason::Ended;
    std::int64_t blocksExecuted = 0;
};

// Collects the tool-centre moves of a run; hand it to check::run as a listener.
class MoveRecorder : public check::MoveSink {
public:
    explicit MoveRecorder(MoveList& into) : m_into(into) {}
    void move(const check::Segment& segment, const check::Place& place) override;
    void end(check::EndReason reason, std::int64_t blocksExecuted) override;

private:
    MoveList& m_into;
};

// Passes every event of a run on to each listener in turn: listeners behind
// one ToolCentre so take the same tool-centre stream.
class Tee final : public check::MoveSink {
public:
    explicit Tee(std::vector<check::MoveSink*> listeners) : m_listeners(std::move(listeners)) {}
    void block(const check::Place& p) override;
    void variable(int number, double value, const check::Place& p) override;
    void modes(const check::Modes& modes, const check::Place& p) override;
    void move(const check::Segment& s, const check::Place& p) override;
    void toolChange(int tool, const check::Place& p) override;
    void dwell(double seconds, const check::Place& p) override;
    void end(check::EndReason reason, std::int64_t blocks) override;
    void command(const check::BlockCommand& c, const check::Place& p) override;
    void commandDone(const check::Place& p) override;
    bool hearsCommands() const override;

private:
    template <class Call>
    void each(Call call) {
        for (check::MoveSink* listener : m_listeners) {
            call(*listener);
        }
    }
    std::vector<check::MoveSink*> m_listeners;
};

// Runs the program through the checker and records the tool centre's moves,
// each with the block that made it.
MoveList recordMoves(const check::CompiledText& text, const check::CheckOptions& options);
// The same, keeping the check's result (diagnostics, summary) in `result`.
void recordMoves(const check::CompiledText& text, const check::CheckOptions& options,
                 MoveList& list, check::CheckResult& result);
// The same with one stand-in for each tool the table lacks: its diameter is
// the one the offsets of its number (D, H) take as well as the cut, so the
// compensated path is the stand-in's. The list keeps the table as given,
// which names the tools stood in for (SimOutcome::nominalTools).
void recordMoves(const check::CompiledText& text, const check::CheckOptions& options,
                 const ToolShape& standIn, MoveList& list, check::CheckResult& result);

// The table the offsets (D, H) and the cut take: `given`, and for each tool
// of `used` that it lacks the stand-in, its D register its own number, so
// that the compensated path is the stand-in's; none when it lacks none.
std::optional<check::ToolTable> withStandIns(const check::ToolTable& given,
                                             const std::vector<int>& used,
                                             const ToolShape& standIn);

// The tool a move whose number the table lacks is cut with: `given` (a
// form's tool), else a nominal flat end mill.
ToolShape standInTool(const std::optional<ToolShape>& given);
// The tool `tool` is cut with: the table's, else the stand-in (and then
// `stoodIn` is set when given).
ToolShape toolFor(const check::ToolTable& tools, const ToolShape& standIn, int tool,
                  bool* stoodIn = nullptr);

enum class SimStatus : std::uint8_t {
    Done,
    Cancelled,
    TooManyCells,  // the field would need `cellsNeeded` cells (see bytesNeeded)
    NoMoves,
    BadStock,  // a given stock that is empty or not finite
};

struct SimOutcome {
    SimStatus status = SimStatus::Done;
    HeightField field;
    std::vector<Fault> faults;
    std::vector<int> nominalTools;  // tools simulated with the default tool
    double nominalDiameter = 0.0;   // its diameter
    std::int64_t lastBlock = -1;    // the block of the last move applied
    std::size_t movesApplied = 0;
    std::size_t movesSkipped = 0;  // not finite, never reach the field
    std::int64_t cellsNeeded = 0;
    std::int64_t cellsTouched = 0;  // cell visits of the sweeps
    double volumeRemoved = 0.0;     // mm³
};

// The stock and cell the moves would get with these options.
struct StockPlan {
    StockBox stock;
    double cell = 0.05;
    std::int64_t columns = 0;
    std::int64_t rows = 0;
    std::int64_t cells() const { return columns * rows; }
    std::int64_t bytes() const { return cells() * static_cast<std::int64_t>(sizeof(float)); }
};
std::optional<StockPlan> planStock(const MoveList& moves, const SimOptions& options);
// The same for moves whose reach below Z0 is `reach` (see CutReach).
std::optional<StockPlan> planStock(const std::optional<StockBox>& reach, const SimOptions& options);

// The box the moves below Z0 reach with their tools' radii, taken a move at
// a time, as the stock's extents when none is given.
class CutReach {
public:
    void add(const check::Segment& segment, double toolRadius);
    // With the margins of `options` about it; none when no move goes below Z0.
    std::optional<StockBox> box(const SimOptions& options) const;

private:
    check::Extents m_extents;
};

class Cutter;

// The one cutting loop: moves cut into the stock one after another, each by
// its tool of the table or the stand-in, faults noted. simulate(), the setup
// sheet and the window's part history all cut through it.
class StockCut {
public:
    StockCut(HeightField field, check::ToolTable tools, ToolShape standIn);
    StockCut(const StockCut&) = delete;
    StockCut& operator=(const StockCut&) = delete;
    ~StockCut();

    // Notes for each cell the block that last lowered it (`cutBy` holds one
    // entry a cell of the field).
    void markCutBy(std::vector<std::int32_t>& cutBy);
    void cut(const SimMove& move);
    // Cuts what is held back: the field is then the part of the moves so far.
    void finish();
    SimOutcome& outcome() { return m_out; }
    const SimOutcome& outcome() const { return m_out; }

private:
    SimOutcome m_out;
    check::ToolTable m_tools;
    ToolShape m_standIn;
    std::unique_ptr<Cutter> m_cutter;
};

// Cuts the stock with the moves (up to options.untilBlock). Pure: it shares
// nothing between calls, so the desktop program runs it on a worker thread
// beside the window and cancels it through options.cancel.
SimOutcome simulate(const MoveList& moves, const SimOptions& options);

// The first move that cut the cell at (x, y) down to `height` (within a
// rounding), to name the line of a gouge; none when no move reaches it.
std::optional<SimMove> moveThatCut(const MoveList& moves, const SimOptions& options, double x,
                                   double y, float height);

}  // namespace tesmara::sim
