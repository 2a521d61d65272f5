#pragma once

#include <string>
#include <system_error>
#include <vector>

#include "files/file_write.hpp"
#include "program/language.hpp"

namespace tesmara {

// Why the system refused, in `language`. Chinese comes from our table of the
// reasons an operator meets (no permission, disk full, no such file, …);
// English, and any reason the table lacks, is the system's own text.
std::string systemReason(const std::error_code& error, Language language);

// The conditions the Chinese table words, for the catalog test.
std::vector<std::errc> translatedConditions();

// Why a file was not written, in `language`: our words for a target we
// refuse, else the system's reason.
std::string failureReason(const FileFailure& failure, Language language);

}  // namespace tesmara
