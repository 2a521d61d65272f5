#pragma once

#include <QWidget>
#include <filesystem>
#include <optional>

#include "holes/dxf_circles.hpp"
#include "holes/import_problem.hpp"
#include "operations/operation.hpp"

namespace tesmara::ui {

// Files read beside the window, which keeps answering: a dialog says what
// is being read and "取消" stops it. Nothing when cancelled; running out of
// memory is told as a problem of the file.
std::optional<DxfCircles> readDrawingBeside(const std::filesystem::path& file, QWidget* parent);
std::optional<HoleImport> readHoleListBeside(const std::filesystem::path& file, const Operation& op,
                                             QWidget* parent);

}  // namespace tesmara::ui
