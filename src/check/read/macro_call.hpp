#pragma once

#include "check/read/compiled.hpp"
#include "check/read/reader.hpp"

namespace tesmara::check {

// 65 or 66 when the block at the reader opens with G65 or G66, else 0; the
// reader stays where it is.
int macroCallCode(const LineReader& reader);

// G65 or G66 with P, L and the arguments up to the end of the line, stored
// in the text as the call `block.nc` indexes.
void readMacroCall(LineReader& reader, int code, CompiledText& text, Block& block);

// A call with a literal P that names no program in the text is reported and
// its block made invalid.
void resolveMacroCall(CompiledText& text, Block& block);

}  // namespace tesmara::check
