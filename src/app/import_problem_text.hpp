#pragma once

#include <string>
#include <string_view>

#include "holes/import_problem.hpp"
#include "program/language.hpp"

namespace tesmara {

// Why a hole file's line, or a pattern's value, gave no hole, in `language`
// and without the line, which callers place in their own way.
std::string importProblemReason(const ImportProblem& problem, Language language);

// The catalog row of an error: {0} is the problem's detail, or for an
// unreadable file the system's reason.
std::string_view importProblemTemplate(ImportError error, Language language);

}  // namespace tesmara
