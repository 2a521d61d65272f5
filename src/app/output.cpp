/*
 * Builds what a saved program consists of. An operation without multiple holes is framed as a
 * single program file, and a multi-hole operation also gets a subprogram built from its fields and
 * the safe height, with its line markers replaced. outputPathFor gives the file name, adding ".NC"
 * unless the name already ends with it in any letter case.
 */
#include "app/output.hpp"

#include <algorithm>
#include <cctype>

#include "program/layout.hpp"
#include "program/text.hpp"

namespace tesmara {

std::string savedFileBytes(const Operation& op, std::string_view programSlot,
                           const FieldValues& fields, const GlobalSettings& settings) {
    if (op.multiHole == nullptr) {
        return singleProgramFile(programSlot);
    }
    const std::string subprogram =
        buildSubprogram(*op.multiHole, fields, settings.safeHeight, SubprogramEnding::File);
    return fileWithSubprogram(programSlot, replaceLineMarkers(subprogram));
}

std::string workspaceSubprogram(const Operation& op, const FieldValues& fields,
                                const GlobalSettings& settings) {
    // Reads op.multiHole without a check, so callers may pass only multi-hole operations.
    return replaceLineMarkers(
        buildSubprogram(*op.multiHole, fields, settings.safeHeight, SubprogramEnding::Workspace));
}

bool endsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    // The size check comes first, so that text.end() minus the suffix size stays inside text.
    return text.size() >= suffix.size() &&
           std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(),
                      [&](char a, char b) { return lower(a) == lower(b); });
}

std::string outputPathFor(std::string_view confirmedName) {
    constexpr std::string_view kExtension = ".NC";
    std::string path(confirmedName);
    // For example, "part.nc" is kept as it is, and "part" becomes "part.NC".
    if (!endsWithIgnoringCase(path, kExtension)) {
        path += kExtension;
    }
    return path;
}

}  // namespace tesmara
