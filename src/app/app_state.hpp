#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "app/form_measure.hpp"
#include "check/check.hpp"
#include "check/read/tool_table.hpp"
#include "machine/machine_profile.hpp"
#include "operations/catalog.hpp"
#include "workspace/collected_programs.hpp"
#include "workspace/workspace.hpp"

namespace tesmara {

// What belongs to one operation window but outlives it.
struct WindowState {
    std::string programSlot;  // the last generated program, markers replaced
    // Multi-hole windows: the subprogram the slot calls, as the same Generate
    // built it, so that the preview can run the holes.
    std::string calledSubprogram;
    std::int32_t appendLatch = 0;
    MultiHoleState holes;  // used by the multi-hole windows only
    // The list of the last "生成程序", which "上次的值" brings back in this run.
    std::shared_ptr<const std::vector<Hole>> generatedHoles;
    SharedFormIntent form;  // what the last "生成程序" asked of the part, to measure it by
};

// The process-wide state, owned by main and handed to every window.
class AppState {
public:
    explicit AppState(Workspace workspace = {});

    GlobalSettings settings;
    Workspace workspace;
    WorkspaceTexts exported;  // what "汇出" read from the workspace
    // Why start-up could not reset the workspace: its files may hold another
    // run's programs, so nothing is added to them or exported from them.
    std::optional<std::string> workspaceProblem;
    bool previewHidden = false;          // the operator hid the toolpath preview for this run
    check::CheckOptions previewOptions;  // how the preview runs a program
    check::ToolTable tools;              // the operator's, kept per user by the desktop program
    MachineProfile machine;              // the same: what the cycle time is worked out for
    std::string saveFolder;       // UTF-8: where the last file of this run was saved or exported
    CollectedPrograms collected;  // which window added each workspace program, and when

    WindowState& window(const Operation& op);

private:
    std::map<const Operation*, WindowState> m_windows;
};

}  // namespace tesmara
