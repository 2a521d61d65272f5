#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workspace/workspace.hpp"

namespace tesmara {

// The workspace main file as the list of programs "多出" put into it, in
// export order, with what comes before the first one, and the subprogram
// file as it is. Joined again, an unchanged list gives the same bytes.
struct WorkspaceList {
    std::string preamble;
    std::vector<std::string> programs;
    std::string subprograms;
};

// Every program starts with its optional header block and then "M01" and
// its tool change; that is where the main file is cut.
WorkspaceList splitWorkspace(const WorkspaceTexts& texts);
std::string joinMain(const WorkspaceList& list);

// What the list shows of one program.
struct ProgramFacts {
    std::vector<std::string> firstLines;  // up to three, the header block left out
    int holes = 0;                        // subprogram calls
    std::string subprogram;               // the O number called, or empty
    bool ends = false;                    // an M30 or M02 line
};
ProgramFacts programFacts(std::string_view bytes);

// The last program ends the collected ones (M30 or M02): without it the
// exported file runs off its end.
bool listEnds(const WorkspaceList& list);

// Editing the list; an index out of range changes nothing and gives false.
bool removeProgram(WorkspaceList& list, std::size_t index);
bool moveProgram(WorkspaceList& list, std::size_t index, int offset);
// `bytes` (file bytes) replace a program; a subprogram it calls joins the
// subprogram file unless the same one is there. A subprogram whose number
// another one has gives its number and changes nothing.
struct Replacement {
    bool replaced = false;
    std::string takenNumber;
};
Replacement replaceProgram(WorkspaceList& list, std::size_t index, std::string bytes,
                           std::string_view subprogram);

// Both files rewritten whole, each atomically; the errors name the file.
std::vector<std::string> writeWorkspaceList(const Workspace& workspace, const WorkspaceList& list);

}  // namespace tesmara
