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

// Drawings beyond this are refused before they are read into memory.
constexpr std::uintmax_t kLargestDrawing = 256u << 20;

// The whole file, or why not in `problem`.
std::optional<std::string> readBytes(const std::filesystem::path& path, ImportProblem& problem,
                                     std::uintmax_t largest = UINTMAX_MAX) {
    std::string bytes;
    const auto failure = readWholeFile(path, bytes, {true, largest});
    if (!failure) {
        return bytes;
    }
    switch (failure->kind) {
        case FileReadError::NotPlainFile:
            problem = {0, ImportError::NotRegularFile, {}};
            break;
        case FileReadError::TooLarge:
            problem = {0, ImportError::FileTooLarge, std::to_string(largest >> 20)};
            break;
        case FileReadError::Unreadable:
            problem = {0, ImportError::FileUnreadable, {}, failure->error};
            break;
    }
    return std::nullopt;
}

}  // namespace

HoleImport readHoleCsvFile(const std::filesystem::path& path, const Operation& op) {
    ImportProblem problem;
    const auto bytes = readBytes(path, problem);
    if (bytes) {
        return readHoleCsv(*bytes, op);
    }
    HoleImport unread;
    unread.problems.push_back(std::move(problem));
    return unread;
}

DxfCircles readDxfFile(const std::filesystem::path& path, const std::atomic<bool>* cancel) {
    ImportProblem problem;
    const auto bytes = readBytes(path, problem, kLargestDrawing);
    return bytes ? readDxfCircles(*bytes, cancel) : DxfCircles{{}, {problem}, {}};
}

HoleImport dxfHoles(const DxfCircles& drawing, std::optional<double> diameter,
                    std::string_view diameterField) {
    HoleImport result{{}, drawing.problems, drawing.notes};
    for (const DxfCircle& circle : drawing.circles) {
        if (std::abs(circle.x) > kLargestCoordinate || std::abs(circle.y) > kLargestCoordinate) {
            const double beyond = std::abs(circle.x) > kLargestCoordinate ? circle.x : circle.y;
            result.problems.push_back(
                {circle.line, ImportError::OutOfRange, coordinateText(beyond)});
        } else if (!diameter || std::abs(circle.diameter - *diameter) <= kDiameterTolerance) {
            HolePoint point{
                coordinateText(circle.x), coordinateText(circle.y), {}, circle.diameter};
            if (!diameterField.empty()) {
                point.texts[std::string(diameterField)] = coordinateText(circle.diameter);
            }
            result.points.push_back(std::move(point));
        }
    }
    if (result.points.empty() && result.problems.empty()) {
        result.problems.push_back(
            diameter ? ImportProblem{0, ImportError::NoCircleOfDiameter, coordinateText(*diameter)}
                     : ImportProblem{0, ImportError::NoCircles, {}});
    }
    return result;
}

HoleImport readDxfHoles(const std::filesystem::path& path, std::optional<double> diameter) {
    return dxfHoles(readDxfFile(path), diameter);
}

}  // namespace tesmara
