/*
 * Writes a window's holes as a versioned, tab-separated text and reads such a text back.
 * holeListText emits the format line, the field names, one escaped line per hole and an end line
 * with the count; readHoleList checks the same parts in that order and stops at the first fault,
 * with its 1-based line. Columns are matched by field name, so a file written under one layout
 * reads under another. kErrors words each HoleListError in English and Chinese for
 * holeListFaultText.
 */
#include "holes/hole_list_file.hpp"

#include <cstddef>
#include <optional>

#include "base/number_read.hpp"
#include "base/utf8.hpp"
#include "operations/multi/multi_hole.hpp"

namespace tesmara {

namespace {

// args is how many numbered placeholders the row's texts use, which a fault's details must supply.
struct ErrorRow {
    HoleListError key;
    int args;
    std::string_view english;
    std::string_view chinese;
};

constexpr ErrorRow kErrors[] = {
    {HoleListError::Empty, 0, "the file is empty", "文件是空的"},
    {HoleListError::NotHoleList, 0, "this is not a hole list file (the first line is wrong)",
     "不是孔表文件（第一行不对）"},
    {HoleListError::NewerVersion, 1, "the file is of version {0}, written by a newer program",
     "文件是第 {0} 版格式，由更新的程序写成"},
    {HoleListError::NotUtf8, 0, "bytes that are not UTF-8 text: the file is damaged",
     "有不是 UTF-8 文字的字节：文件已损坏"},
    {HoleListError::BadEscape, 1, "'{0}' is not an escape of this format: the file is damaged",
     "“{0}”不是本格式的转义：文件已损坏"},
    {HoleListError::WrongTextCount, 2, "{0} texts where the field names give {1}",
     "有 {0} 项，字段名行为 {1} 项"},
    {HoleListError::RepeatedName, 1, "field '{0}' is named twice", "字段“{0}”重复"},
    {HoleListError::Truncated, 0, "the file ends here, before its end line: it is cut short",
     "文件在此处结束，没有结尾行：文件不完整"},
    {HoleListError::CountMismatch, 2, "the end line counts {0} holes, the file holds {1}",
     "结尾行写的是 {0} 个孔，文件里有 {1} 个：文件已损坏"},
    {HoleListError::ExtraLines, 0, "lines after the end line: the file is damaged",
     "结尾行之后还有内容：文件已损坏"},
};
// holeListErrorTemplate and holeListErrorArgCount index kErrors by the enum's value, so the rows
// must stay in enum order, one per error.
static_assert(indexedByKey(kErrors, &ErrorRow::key, kHoleListErrorCount),
              "one row per error, indexed by it");

// Escaping tab and line breaks keeps a hole on one line with its columns apart, and escaping the
// backslash keeps escapes unambiguous; a text ending in CR survives because Lines strips only a
// raw CR. A text a<TAB>b is written as a\tb.
void appendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out.push_back(c);
        }
    }
}

// The line's texts, unescaped; false with `bad` set at a bad escape.
bool splitLine(std::string_view line, std::vector<std::string>& texts, std::string& bad) {
    // Starting with one empty text makes n tabs give n+1 texts, so an empty line is one empty
    // text, not none.
    texts.assign(1, {});
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\t') {
            texts.emplace_back();
        } else if (c != '\\') {
            texts.back().push_back(c);
        } else if (i + 1 == line.size()) {
            bad = "\\";
            return false;
        } else {
            const char next = line[++i];
            const char plain = next == '\\'  ? '\\'
                               : next == 't' ? '\t'
                               : next == 'n' ? '\n'
                               : next == 'r' ? '\r'
                                             : '\0';
            // '\0' marks any other letter, since no escape of this format stands for NUL; \q is
            // reported as "\q".
            if (plain == '\0') {
                bad = std::string("\\") + next;
                return false;
            }
            texts.back().push_back(plain);
        }
    }
    return true;
}

bool isUtf8(std::string_view line) {
    for (std::size_t i = 0; i < line.size();) {
        const std::size_t length = utf8Length(line, i);
        // A length of 0 marks bytes that begin no valid UTF-8 character; returning there also
        // keeps the loop from standing still.
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

// Walks the text line by line, each without its break (and without a CR a
// Windows editor may have added).
class Lines {
public:
    explicit Lines(std::string_view text) : m_text(text) {}

    // False at the end; `whole` false when the last line has no break.
    bool next(std::string_view& line, bool& whole) {
        // A text ending in a break yields no empty last line: after "a\n" the position is at the
        // end and next returns false.
        if (m_at >= m_text.size()) {
            return false;
        }
        const std::size_t end = m_text.find('\n', m_at);
        whole = end != std::string_view::npos;
        line = m_text.substr(m_at, (whole ? end : m_text.size()) - m_at);
        // Only one CR right before the break, or at the very end, is dropped: "x\r\n" reads as
        // "x".
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        m_at = whole ? end + 1 : m_text.size();
        // Counts lines returned, so number() is the 1-based number of the line last read, 0 before
        // any.
        ++m_number;
        return true;
    }
    int number() const { return m_number; }

private:
    std::string_view m_text;
    std::size_t m_at = 0;
    int m_number = 0;
};

HoleListFault fault(int line, HoleListError error, std::vector<std::string> details = {}) {
    return {line, error, std::move(details)};
}

// Begins with a backslash that is no escape, so no hole's line can read as it.
constexpr std::string_view kEndMark = "\\end ";

// Three holes give "\end 3"; readHoleList compares whole lines with this, so "\end 03" is not
// taken as 3.
std::string endLine(std::size_t count) {
    return std::string(kEndMark) + std::to_string(count);
}

std::optional<HoleListFault> readVersion(std::string_view line) {
    const std::string prefix = std::string(kHoleListFormat) + ' ';
    if (!line.starts_with(prefix)) {
        return fault(1, HoleListError::NotHoleList);
    }
    const std::string_view version = line.substr(prefix.size());
    const std::optional<int> number = wholeNumber<int>(version);
    // A version that is not a whole number, or is below 1 ("0", "x"), is NotHoleList too; with
    // kHoleListVersion 1, "2" gives NewerVersion with "2" as detail.
    if (!number || *number < 1) {
        return fault(1, HoleListError::NotHoleList);
    }
    if (*number > kHoleListVersion) {
        return fault(1, HoleListError::NewerVersion, {std::string(version)});
    }
    return std::nullopt;
}

// Per column of the names line: the layout's index of its field, or -1.
std::variant<std::vector<int>, HoleListFault> readNames(const HoleLayout& layout,
                                                        std::string_view line) {
    std::vector<std::string> names;
    std::string bad;
    if (!splitLine(line, names, bad)) {
        return fault(2, HoleListError::BadEscape, {bad});
    }
    std::vector<int> columns;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Each name is compared with all earlier ones, so the second occurrence is the one
        // reported.
        for (std::size_t j = 0; j < i; ++j) {
            if (names[j] == names[i]) {
                return fault(2, HoleListError::RepeatedName, {shownText(names[i])});
            }
        }
        // A name the layout does not know still keeps its column, so the count of texts per line
        // stays checkable; its texts are dropped later.
        columns.push_back(layout.nameIndex(names[i]));
    }
    return columns;
}

}  // namespace

std::string holeListText(const MultiHole& multi, const std::vector<Hole>& holes) {
    const HoleLayout& layout = holeLayout(multi);
    std::string text = std::string(kHoleListFormat) + ' ' + std::to_string(kHoleListVersion) + '\n';
    for (std::size_t i = 0; i < layout.names.size(); ++i) {
        text += i == 0 ? "" : "\t";
        appendEscaped(text, layout.names[i]);
    }
    text += '\n';
    for (const Hole& hole : holes) {
        bool first = true;
        for (const std::string_view name : layout.names) {
            if (!first) {
                text += '\t';
            }
            first = false;
            appendEscaped(text, hole.text(name));
        }
        text += '\n';
    }
    // The end line gets its break too, since readHoleList takes the end mark only on a whole line.
    return text + endLine(holes.size()) + '\n';
}

std::variant<std::vector<Hole>, HoleListFault> readHoleList(const MultiHole& multi,
                                                            std::string_view text) {
    const HoleLayout& layout = holeLayout(multi);
    Lines lines(text);
    std::string_view line;
    bool whole = false;
    if (!lines.next(line, whole)) {
        return fault(1, HoleListError::Empty);
    }
    if (!isUtf8(line)) {
        return fault(1, HoleListError::NotUtf8);
    }
    if (auto bad = readVersion(line)) {
        return *bad;
    }
    if (!whole || !lines.next(line, whole)) {
        return fault(lines.number(), HoleListError::Truncated);
    }
    if (!isUtf8(line)) {
        return fault(2, HoleListError::NotUtf8);
    }
    auto columns = readNames(layout, line);
    if (auto* bad = std::get_if<HoleListFault>(&columns)) {
        return *bad;
    }
    const std::vector<int>& column = std::get<std::vector<int>>(columns);
    std::vector<Hole> holes;
    std::vector<std::string> texts;
    std::vector<std::string_view> ordered(layout.names.size());
    std::string bad;
    bool ended = false;
    // Reading goes on only after a whole line, so an unterminated last line is read once and then
    // ends the loop.
    while (whole && lines.next(line, whole)) {
        const int number = lines.number();
        // Any line after the end line is a fault, even a blank one.
        if (ended) {
            return fault(number, HoleListError::ExtraLines);
        }
        if (!isUtf8(line)) {
            return fault(number, HoleListError::NotUtf8);
        }
        // An end mark without its break falls through to Truncated below. With 3 holes read, "\end
        // 5" gives CountMismatch with details "5" and "3".
        if (whole && line.starts_with(kEndMark)) {
            if (line != endLine(holes.size())) {
                return fault(
                    number, HoleListError::CountMismatch,
                    {shownText(line.substr(kEndMark.size())), std::to_string(holes.size())});
            }
            ended = true;
            continue;
        }
        if (!whole) {
            return fault(number, HoleListError::Truncated);
        }
        if (!splitLine(line, texts, bad)) {
            return fault(number, HoleListError::BadEscape, {shownText(bad)});
        }
        if (texts.size() != column.size()) {
            return fault(number, HoleListError::WrongTextCount,
                         {std::to_string(texts.size()), std::to_string(column.size())});
        }
        // Reset per hole so a field with no column in the file stays empty instead of keeping the
        // previous hole's text; columns at -1 are skipped.
        ordered.assign(layout.names.size(), {});
        for (std::size_t i = 0; i < column.size(); ++i) {
            if (column[i] >= 0) {
                ordered[static_cast<std::size_t>(column[i])] = texts[i];
            }
        }
        holes.emplace_back(layout, ordered);
    }
    // Whole lines that run out without an end line are cut short at the last line read.
    if (!ended) {
        return fault(lines.number(), HoleListError::Truncated);
    }
    return holes;
}

std::string_view holeListErrorTemplate(HoleListError error, Language language) {
    const ErrorRow& row = kErrors[static_cast<std::size_t>(error)];
    return language == Language::Chinese ? row.chinese : row.english;
}

int holeListErrorArgCount(HoleListError error) {
    return kErrors[static_cast<std::size_t>(error)].args;
}

std::string holeListFaultText(const HoleListFault& fault, Language language) {
    const std::string reason =
        fillTemplate(holeListErrorTemplate(fault.error, language), fault.details);
    const std::string args[] = {std::to_string(fault.line), reason};
    return fillTemplate(language == Language::Chinese ? "第 {0} 行：{1}" : "line {0}: {1}", args);
}

}  // namespace tesmara
