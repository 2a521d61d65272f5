#pragma once

#include <string>
#include <system_error>
#include <vector>

#include "operations/multi/multi_hole.hpp"

namespace tesmara {

// Why a line of an imported file, or a pattern's value, gives no hole. The
// windows and the command line word these themselves.
enum class ImportError {
    FileUnreadable,      // `systemError`: the system's reason
    NotRegularFile,      // a folder, pipe or device, which reading could hang on
    NoXYColumns,         // a header without an X or a Y column
    UnknownColumn,       // detail: the column's name
    RepeatedColumn,      // detail: the column's name
    TooManyCells,        // more cells than the header names
    MissingCoordinate,   // detail: "X" or "Y"
    NotANumber,          // detail: the text
    NoCircles,           // a drawing without any CIRCLE
    BadRadius,           // detail: the radius
    NoCircleOfDiameter,  // detail: the diameter asked for
    BadPatternValue,     // detail: the name of the pattern's value
    NulInFile,           // a zero byte: damage, or not a text file
    Truncated,           // the file ends before its end (DXF: no EOF)
    BadGroupCode,        // detail: the text where a DXF group code should be
    BinaryDxf,           // a binary DXF, which we do not read
    UnitsConverted,      // a note, detail: the drawing's unit ("in")
    UnknownUnits,        // detail: the $INSUNITS value
    UnevenScale,         // a circle in a block placed with unequal X and Y scales
    TooManyCircles,      // detail: the most we take
    MissingBlock,        // detail: the name of the block placed but not defined
    BlockNesting,        // detail: the block nested too deep, or in itself
    FileTooLarge,        // detail: the largest size in MB
    OutOfRange,          // detail: the number, beyond what a hole may be
    LineTooLong,         // detail: the most characters a line may have
    NoHoles,             // a file that gives no hole at all
    TiltedCircle,        // detail: the entity and its extrusion direction, not along Z
};

// No hole lies farther from the origin than this (mm); a larger number is a
// slip or damage, and would not even print as a coordinate.
inline constexpr double kLargestCoordinate = 1'000'000.0;

struct ImportProblem {
    int line = 0;  // 1-based line of the file; 0 for the whole file
    ImportError error = ImportError::FileUnreadable;
    std::string detail;
    std::error_code systemError{};  // FileUnreadable: worded in the reader's language
};

// What a file offers: the holes that could be read, in file order, and why
// the others could not. Nothing is added until the operator confirms.
struct HoleImport {
    std::vector<HolePoint> points;
    std::vector<ImportProblem> problems;
    std::vector<ImportProblem> notes;  // told, but nothing is wrong: units converted
};

}  // namespace tesmara
