#pragma once

#include <cstddef>
#include <vector>

#include "check/sink.hpp"

namespace tesmara::check {

// Keeps the tool centre path of the moves kept for drawing
// (CheckResult::centrePath and centreFirst), listening behind a ToolCentre.
// Until a move is compensated the centre path is the programmed one, so
// nothing is kept twice before then, and nothing at all without compensation.
class CentreStore final : public MoveSink {
public:
    CentreStore(CheckResult& result, std::size_t limit, double rapidRate);

    void move(const Segment& piece, const Place& p) override;
    void dwell(double seconds, const Place&) override { m_seconds += seconds; }
    // After the run: the compensation's findings into the result, and the
    // lengths and cycle time of the tool centre when every radius is known
    // (else the programmed path's stay, and the summary says so).
    void finish(const std::vector<int>& registersWithoutRadius,
                const std::vector<Diagnostic>& diagnostics);

private:
    CheckResult& m_result;
    std::size_t m_limit;
    double m_rapidRate;
    bool m_compensated = false;
    double m_feedLength = 0.0;  // of every piece, also past the limit
    double m_rapidLength = 0.0;
    double m_seconds = 0.0;
};

// Without a tool table: the D registers used under G41/G42, none of which
// has a radius.
void noteRegistersWithoutRadius(CheckResult& result);

}  // namespace tesmara::check
