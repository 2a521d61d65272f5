#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tesmara {

// What the workspace files cannot say of a program: the window that collected
// it and when. Kept for the run only, beside the files, whose layout stays as
// it is: every start empties the workspace, so whatever the files hold was
// collected in this run, or (written by another hand) has no known origin.
struct ProgramOrigin {
    std::string operation;  // the window's title
    std::chrono::system_clock::time_point added;
};

class CollectedPrograms {
public:
    // `bytes` as they went into the main file.
    void record(std::string_view bytes, std::string operation,
                std::chrono::system_clock::time_point added = std::chrono::system_clock::now());
    // The origin of each program of a list, in order; a program recorded twice
    // (the same bytes) takes its origins in the order they were recorded.
    std::vector<std::optional<ProgramOrigin>> originsOf(
        const std::vector<std::string>& programs) const;

private:
    // By the bytes' hash and size, in the order recorded.
    std::map<std::pair<std::size_t, std::size_t>, std::vector<ProgramOrigin>> m_origins;
};

}  // namespace tesmara
