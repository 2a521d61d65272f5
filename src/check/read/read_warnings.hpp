#pragma once

#include <vector>

#include "check/read/compiled.hpp"
#include "check/text/messages.hpp"

namespace tesmara::check {

// What reading the whole text shows, told with the line it concerns:
// common variables #500-#999 the text reads but never sets (the machine
// keeps them through power-off, the check starts them vacant), and GOTOs
// with a literal label into the body of a WHILE loop from outside it.
void warnAfterReading(CompiledText& text);

// The innermost WHILE around each block (-1: none); a WHILE's own is the
// one around it, so a jump to the WHILE itself enters no loop.
std::vector<int> innermostLoops(const CompiledText& text);

// Whether a jump from block `from` to block `to` enters the body of a WHILE
// loop from outside it, given innermostLoops(text).
bool entersLoop(const CompiledText& text, const std::vector<int>& loops, int from, int to);

}  // namespace tesmara::check
