#pragma once

#include <string>
#include <string_view>

#include "app/form_check.hpp"
#include "program/language.hpp"

namespace tesmara {

// The id used in machine-readable output, e.g. "decimal-comma".
std::string_view formCodeId(FormCode code);

// The catalog's text: {0}, {1}… stand for the problem's args and then for
// the fields it names beside its own.
std::string_view formMessageTemplate(FormCode code, Language language);

// How many placeholders the code's text has: its args and the fields it names.
int formMessagePlaceholders(FormCode code);

// What is wrong, without the field's own name: a field's tooltip.
std::string formProblemMessage(const Operation& op, const FieldProblem& problem, Language language);

// The same led by the field's name, for a list of problems of several fields:
// "字段「每刀切深」：……".
std::string formProblemLine(const Operation& op, const FieldProblem& problem, Language language);

// A hole's problem led by its number, 1 for the first: "第 3 孔 字段「每刀切深」：……".
std::string holeProblemLine(const Operation& op, const HoleProblem& problem, Language language);

}  // namespace tesmara
