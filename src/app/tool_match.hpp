#pragma once

#include <vector>

#include "app/form_check.hpp"
#include "check/read/tool_table.hpp"

namespace tesmara {

// Where the operator's tool table knows the form's tool better than the form
// says: its diameter, point angle, a tap's pitch and hand. Each is a warning
// at the form's field (the program is generated as typed), naming the tool
// and the table's value: a Ø6 drill where the form drills Ø6.8, a 1.0 tap
// where it taps 1.25. A tool the table lacks, or a value it leaves empty, is
// no problem.
std::vector<FieldProblem> toolMismatches(const Operation& op, const FieldValues& texts,
                                         const check::ToolTable& tools);

}  // namespace tesmara
