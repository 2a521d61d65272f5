#include "workspace/collected_programs.hpp"

#include <functional>

namespace tesmara {

namespace {

std::pair<std::size_t, std::size_t> keyOf(std::string_view bytes) {
    return {std::hash<std::string_view>{}(bytes), bytes.size()};
}

}  // namespace

void CollectedPrograms::record(std::string_view bytes, std::string operation,
                               std::chrono::system_clock::time_point added) {
    m_origins[keyOf(bytes)].push_back({std::move(operation), added});
}

std::vector<std::optional<ProgramOrigin>> CollectedPrograms::originsOf(
    const std::vector<std::string>& programs) const {
    std::map<std::pair<std::size_t, std::size_t>, std::size_t> used;
    std::vector<std::optional<ProgramOrigin>> origins;
    for (const std::string& program : programs) {
        const auto key = keyOf(program);
        const auto it = m_origins.find(key);
        std::size_t& next = used[key];
        if (it != m_origins.end() && next < it->second.size()) {
            origins.emplace_back(it->second[next++]);
        } else {
            origins.emplace_back(std::nullopt);
        }
    }
    return origins;
}

}  // namespace tesmara
