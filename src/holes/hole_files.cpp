/*
 * Reads hole lists and drawings from disk and turns a drawing's circles into hole points. Both
 * file readers go through readBytes, which loads the whole file under a size and line-length limit
 * and turns any read failure into one problem, so callers get a HoleImport or DxfCircles and never
 * an exception or error code. dxfHoles then keeps in-range circles, filtered by diameter when one
 * is asked for, and adds a problem when nothing came through.
 */
#include "holes/hole_files.hpp"

#include <cmath>
#include <cstdint>

#include "base/file_read.hpp"
#include "holes/coordinate_text.hpp"
#include "holes/dxf_circles.hpp"
#include "holes/hole_csv.hpp"

namespace tesmara {

namespace {

constexpr double kDiameterTolerance = 0.0005;

// Files beyond these are refused before they are read into memory, and so
// are lines no drawing or hole list has (a DXF line is a group code or a
// value of at most a few hundred characters).
constexpr FileReadLimits kDrawingLimits = {true, 256u << 20, 65536};
// 256u << 20 is 256 MiB for drawings and 64u << 20 is 64 MiB for hole lists, whose lines are also
// held far shorter than DXF lines.
constexpr FileReadLimits kHoleListLimits = {true, 64u << 20, 4096};

// The whole file, or why not in `problem`.
std::optional<std::string> readBytes(const std::filesystem::path& path, ImportProblem& problem,
                                     const FileReadLimits& limits) {
    std::string bytes;
    const auto failure = readWholeFile(path, bytes, limits);
    if (!failure) {
        return bytes;
    }
    switch (failure->kind) {
        case FileReadError::NotPlainFile:
            problem = {0, ImportError::NotRegularFile, {}};
            break;
        case FileReadError::TooLarge:
            // The size is worded in whole MB: 64u << 20 shifted back by 20 gives "64".
            problem = {0, ImportError::FileTooLarge, std::to_string(limits.largest >> 20)};
            break;
        case FileReadError::LineTooLong:
            problem = {static_cast<int>(failure->line), ImportError::LineTooLong,
                       std::to_string(limits.longestLine)};
            break;
        case FileReadError::Unreadable:
            problem = {0, ImportError::FileUnreadable, {}, failure->error};
            break;
    }
    return std::nullopt;
}

}  // namespace

HoleImport readHoleCsvFile(const std::filesystem::path& path, const Operation& op,
                           const std::atomic<bool>* cancel) {
    ImportProblem problem;
    const auto bytes = readBytes(path, problem, kHoleListLimits);
    if (bytes) {
        return readHoleCsv(*bytes, op, cancel);
    }
    HoleImport unread;
    unread.problems.push_back(std::move(problem));
    return unread;
}

DxfCircles readDxfFile(const std::filesystem::path& path, const std::atomic<bool>* cancel) {
    ImportProblem problem;
    const auto bytes = readBytes(path, problem, kDrawingLimits);
    // A read failure becomes the drawing's only problem, with no circles and no notes.
    return bytes ? readDxfCircles(*bytes, cancel) : DxfCircles{{}, {problem}, {}};
}

HoleImport dxfHoles(const DxfCircles& drawing, std::optional<double> diameter,
                    std::string_view diameterField) {
    HoleImport result{{}, drawing.problems, drawing.notes};
    for (const DxfCircle& circle : drawing.circles) {
        // An out-of-range circle is a problem whether or not its diameter matches; the detail is X
        // when X is beyond, otherwise Y.
        if (std::abs(circle.x) > kLargestCoordinate || std::abs(circle.y) > kLargestCoordinate) {
            const double beyond = std::abs(circle.x) > kLargestCoordinate ? circle.x : circle.y;
            result.problems.push_back(
                {circle.line, ImportError::OutOfRange, messageNumberText(beyond)});
        } else if (!diameter || std::abs(circle.diameter - *diameter) <= kDiameterTolerance) {
            HolePoint point{
                coordinateText(circle.x), coordinateText(circle.y), {}, circle.diameter};
            if (!diameterField.empty()) {
                point.texts[std::string(diameterField)] = coordinateText(circle.diameter);
            }
            result.points.push_back(std::move(point));
        }
    }
    // The extra problem comes only when nothing else explains the empty result, so a drawing with
    // its own problems or out-of-range circles gets no NoCircles on top.
    if (result.points.empty() && result.problems.empty()) {
        result.problems.push_back(diameter ? ImportProblem{0, ImportError::NoCircleOfDiameter,
                                                           messageNumberText(*diameter)}
                                           : ImportProblem{0, ImportError::NoCircles, {}});
    }
    return result;
}

HoleImport readDxfHoles(const std::filesystem::path& path, std::optional<double> diameter) {
    return dxfHoles(readDxfFile(path), diameter);
}

}  // namespace tesmara
