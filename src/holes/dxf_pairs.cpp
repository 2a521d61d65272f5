#include "holes/dxf_pairs.hpp"

#include <cmath>
#include <cstring>
#include <string>

#include "base/number_read.hpp"
#include "base/table_text.hpp"
#include "holes/coordinate_text.hpp"

namespace tesmara {

namespace {

constexpr std::string_view kBinarySentinel = "AutoCAD Binary DXF";
// Beyond any machine's travel in any unit; larger values are damage.
constexpr double kLargestReal = 1e12;

}  // namespace

DxfPairs::DxfPairs(std::string_view bytes) : m_bytes(bytes) {
    if (bytes.starts_with(kBinarySentinel)) {
        m_fault = ImportProblem{1, ImportError::BinaryDxf, {}};
    }
}

std::optional<std::string_view> DxfPairs::nextLine() {
    if (m_at >= m_bytes.size()) {
        return std::nullopt;
    }
    const std::size_t end = std::min(m_bytes.find('\n', m_at), m_bytes.size());
    std::string_view line = m_bytes.substr(m_at, end - m_at);
    m_at = end + 1;
    ++m_line;
    if (line.find('\0') != std::string_view::npos) {
        m_fault = ImportProblem{m_line, ImportError::NulInFile, {}};
        return std::nullopt;
    }
    return trimmed(line);
}

std::optional<DxfPair> DxfPairs::next() {
    if (m_fault) {
        return std::nullopt;
    }
    const auto codeLine = nextLine();
    if (!codeLine) {
        return std::nullopt;
    }
    const auto code = dxfInteger(*codeLine);
    if (!code || *code < 0 || *code > 1071) {
        m_fault = ImportProblem{m_line, ImportError::BadGroupCode, std::string(*codeLine)};
        return std::nullopt;
    }
    const auto value = nextLine();
    if (!value) {
        if (!m_fault) {
            m_fault = ImportProblem{m_line, ImportError::Truncated, {}};
        }
        return std::nullopt;
    }
    return DxfPair{static_cast<int>(*code), *value, m_line};
}

std::optional<double> dxfReal(std::string_view text) {
    const std::optional<double> value = finiteNumber(text, PlusSign::Taken);
    return value && std::abs(*value) <= kLargestReal ? value : std::nullopt;
}

std::optional<long> dxfInteger(std::string_view text) {
    return wholeNumber<long>(text, PlusSign::Taken);
}

}  // namespace tesmara
