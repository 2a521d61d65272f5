#pragma once

#include <string>
#include <vector>

#include "program/language.hpp"
#include "sim/measure.hpp"
#include "sim/simulation.hpp"

namespace tesmara::sim {

// Everything a simulation tells the operator, for the text and JSON reports.
struct SimReport {
    const MoveList* moves = nullptr;
    const SimOutcome* outcome = nullptr;
    std::vector<FormFeature> features;   // from the form; empty: measured at the local origins
    std::vector<check::Point3> origins;  // where features were looked for without a form
    std::vector<Measurement> measurements;
    std::optional<Gouge> gouge;
    std::int32_t gougeLine = 0;
    // Lines the simulated text has before the first line of the text the
    // operator reads (a saved file's "%" and "O100" when the printed program
    // lacks them): the lines told are counted in the text read.
    std::int32_t linesBefore = 0;
    std::int64_t blockLimit = 0;
    bool programHasErrors = false;
    bool nominalChangeable = true;  // the caller can name the tool (--tool-table)
    // A form that plans for another tool than the table's: the tool, the
    // form's diameter and the table's.
    struct ToolDiffers {
        int tool = 0;
        double form = 0.0;
        double table = 0.0;
    };
    std::vector<ToolDiffers> toolsDiffer;
};

// Whether the part is as asked: no fault, no gouge, every measurement within tolerance.
bool reportOk(const SimReport& report);

std::string simTextReport(const SimReport& report, Language language);
std::string simJsonReport(const SimReport& report, Language language);

// "tool T5 has no diameter in the tool table: simulated as a flat end mill Ø10".
std::string nominalToolText(int tool, double diameter, Language language);

// A fault as the report tells it, "line 12: rapid-cuts-material: …"; and
// without its line, for a list that names the line its own way.
std::string faultLineText(const Fault& fault, Language language);
std::string faultWhereText(const Fault& fault, Language language);

// One of the report's texts, e.g. the refusal of a field too large.
std::string refusalText(const SimOutcome& outcome, double cell, std::int64_t maxCells,
                        Language language);

}  // namespace tesmara::sim
