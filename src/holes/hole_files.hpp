#pragma once

#include <atomic>
#include <filesystem>
#include <optional>

#include "holes/dxf_circles.hpp"
#include "holes/import_problem.hpp"
#include "operations/operation.hpp"

namespace tesmara {

// A hole list file (readHoleCsv) read from disk; a file that cannot be read,
// or is not a plain file, is one problem at line 0.
HoleImport readHoleCsvFile(const std::filesystem::path& path, const Operation& op,
                           const std::atomic<bool>* cancel = nullptr);

// The circles of a drawing file (see readDxfCircles); one larger than we
// read, unreadable or not a plain file is one problem at line 0.
DxfCircles readDxfFile(const std::filesystem::path& path,
                       const std::atomic<bool>* cancel = nullptr);

// The centres of a drawing's circles, in drawing order, each with its drawn
// diameter; with a diameter only the circles of that diameter (to 0.001).
// With `diameterField` each hole's field of that name takes its circle's
// diameter.
HoleImport dxfHoles(const DxfCircles& drawing, std::optional<double> diameter,
                    std::string_view diameterField = {});

// Both at once.
HoleImport readDxfHoles(const std::filesystem::path& path, std::optional<double> diameter);

}  // namespace tesmara
