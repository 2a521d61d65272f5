// tesmara-cli simulate: its report, JSON for any program, and what it
// refuses, run in-process.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.hpp"

namespace tesmara {
namespace {

namespace fs = std::filesystem;

// A strict reader that only says whether the text is one JSON value.
class JsonChecker {
public:
    explicit JsonChecker(std::string_view text) : m_s(text) {}
    bool valid() { return value() && (skip(), m_i == m_s.size()); }

private:
    void skip() {
        while (m_i < m_s.size() && std::isspace(static_cast<unsigned char>(m_s[m_i]))) {
            ++m_i;
        }
    }
    bool literal(std::string_view word) {
        if (m_s.substr(m_i, word.size()) != word) {
            return false;
        }
        m_i += word.size();
        return true;
    }
    bool string() {
        if (!literal("\"")) {
            return false;
        }
        while (m_i < m_s.size() && m_s[m_i] != '"') {
            if (static_cast<unsigned char>(m_s[m_i]) < 0x20) {
                return false;
            }
            m_i += m_s[m_i] == '\\' ? 2 : 1;
        }
        return literal("\"");
    }
    bool number() {
        const std::size_t from = m_i;
        while (m_i < m_s.size() &&
               std::string_view("+-0123456789.eE").find(m_s[m_i]) != std::string_view::npos) {
            ++m_i;
        }
        return m_i > from;
    }
    template <typename Item>
    bool sequence(char close, Item item) {
        skip();
        if (literal(std::string(1, close))) {
            return true;
        }
        do {
            if (!item()) {
                return false;
            }
            skip();
        } while (literal(","));
        return literal(std::string(1, close));
    }
    bool value() {
        skip();
        if (literal("{")) {
            return sequence('}', [this] {
                skip();
                return string() && (skip(), literal(":")) && value();
            });
        }
        if (literal("[")) {
            return sequence(']', [this] { return value(); });
        }
        if (m_i < m_s.size() && m_s[m_i] == '"') {
            return string();
        }
        return literal("true") || literal("false") || literal("null") || number();
    }

    std::string_view m_s;
    std::size_t m_i = 0;
};

class SimulateCli : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        m_dir = fs::temp_directory_path() / ("tesmara-simulate-" + test);
        fs::create_directories(m_dir);
        std::ofstream(m_dir / "tools.csv") << "tool,diameter\n1,10\n";
    }
    void TearDown() override { fs::remove_all(m_dir); }

    struct Run {
        int status = 0;
        std::string out;
        std::string err;
    };
    Run simulate(const std::string& program, std::vector<std::string> options = {}) {
        std::ofstream(m_dir / "p.nc", std::ios::binary) << program;
        std::vector<std::string> words = {"simulate", (m_dir / "p.nc").string(), "--lang", "en"};
        words.insert(words.end(), options.begin(), options.end());
        std::vector<std::string_view> args(words.begin(), words.end());
        std::ostringstream out, err;
        Run r;
        r.status = cli::run(args, out, err);
        r.out = out.str();
        r.err = err.str();
        return r;
    }
    std::string tools() const { return (m_dir / "tools.csv").string(); }

    fs::path m_dir;
};

TEST_F(SimulateCli, JsonIsValidWhateverTheProgram) {
    const char* const programs[] = {
        "",
        "G01 X1e300 Y-1e300 Z-5 F100\nM30\n",
        "#1=SQRT[-1]\nG01 X#1 Z-1 F100\nM30\n",
        "(\"quoted\" \\ and a tab\t)\nG0 X0 Y0 Z3.\nG01 Z-1. F100\nG02 X10. R-3.\nM30\n",
        "N1 G01 X10. Z-1. F100\nX0\nGOTO1\n",
        "G0 X0 Y0 Z3.\nG0 Z-2.\nG01 X5. F100\nM30\n",
        "\xff\xfe\x00garbage\n",
    };
    for (const char* p : programs) {
        const Run r = simulate(p, {"--json", "--tool-table", tools(), "--block-limit", "500"});
        if (r.out.empty()) {
            EXPECT_EQ(r.status, cli::kFailure) << p << r.err;
            continue;
        }
        EXPECT_TRUE(JsonChecker(r.out).valid()) << p << "\n" << r.out;
    }
}

TEST_F(SimulateCli, TellsFaultsLimitsAndTheToolItHadToGuess) {
    const Run endless = simulate("T1 M6\nN1 G01 X10. Z-1. F100\nX0\nGOTO1\n",
                                 {"--tool-table", tools(), "--block-limit", "300"});
    EXPECT_NE(endless.out.find("did not end within 300 blocks"), std::string::npos) << endless.out;
    EXPECT_EQ(endless.status, cli::kFailure) << "the check's does-not-end error";

    const Run guessed = simulate("T7 M6\nG0 X0 Y0 Z3.\nG01 Z-1. F100\nM30\n");
    EXPECT_NE(guessed.out.find("tool T7 has no diameter in the tool table: simulated as a flat end "
                               "mill Ø10; name its diameter with --tool-table FILE"),
              std::string::npos)
        << guessed.out;

    const Run rapid = simulate("T1 M6\nG0 X0 Y0 Z3.\nG0 Z-2.\nM30\n", {"--tool-table", tools()});
    EXPECT_NE(rapid.out.find("line 3: rapid-cuts-material: a rapid move removes material at X"),
              std::string::npos)
        << rapid.out;
    EXPECT_EQ(rapid.status, cli::kFailure);

    const Run hole = simulate(
        "T1 M6\nG52 X20. Y10.\nG0 X0 Y0 Z3.\nG01 Z-4. F100\nG01 X5.\nG03 I-5.\nG0 Z3.\nM30\n",
        {"--tool-table", tools()});
    EXPECT_NE(hole.out.find("feature 1 at X20.000 Y10.000:\n  diameter at the top: 20.00\n"),
              std::string::npos)
        << hole.out;
}

// The line of `report` that starts with `head`, empty when none does.
std::string lineOf(const std::string& report, std::string_view head) {
    for (std::size_t at = 0; at < report.size();) {
        const std::size_t end = std::min(report.find('\n', at), report.size());
        if (std::string_view(report).substr(at, end - at).starts_with(head)) {
            return report.substr(at, end - at);
        }
        at = end + 1;
    }
    return {};
}

TEST_F(SimulateCli, ToBlockIsThePartAfterThatBlock) {
    // One block a line, so that the first K blocks are the first K lines.
    const std::vector<std::string> lines = {
        "T1 M6",    "#1=2.",    "G0 X0 Y0 Z3.", "G01 Z-#1 F100", "#1=#1+1.", "X10.",
        "G03 I-5.", "G01 Z-#1", "G02 X0 R5.",   "G01 Y5.",       "G0 Z3.",   "M30",
    };
    const std::vector<std::string> common = {"--tool-table",        tools(),  "--stock",
                                             "-10,-10,20,15,0,-10", "--cell", "0.25"};
    std::string prefix;
    for (std::size_t k = 1; k <= lines.size(); ++k) {
        prefix += lines[k - 1] + "\n";
        std::vector<std::string> at = common;
        at.insert(at.end(), {"--to-block", std::to_string(k), "--vars"});
        std::string whole;
        for (const std::string& line : lines) {
            whole += line + "\n";
        }
        const Run toBlock = simulate(whole, at);
        const Run alone = simulate(prefix, common);
        EXPECT_EQ(lineOf(toBlock.out, "removed"), lineOf(alone.out, "removed"))
            << "block " << k << "\n"
            << toBlock.out << alone.out;
        EXPECT_EQ(lineOf(toBlock.out, "line "), lineOf(alone.out, "line ")) << "block " << k;
        const std::string variable = k < 2   ? "no variable is set yet"
                                     : k < 5 ? "#1 = 2  (set on line 2)"
                                             : "#1 = 3  (set on line 5)";
        EXPECT_NE(toBlock.out.find("variables after block " + std::to_string(k) + " of 12:\n" +
                                   variable + "\n"),
                  std::string::npos)
            << toBlock.out;
    }
    const Run past = simulate(prefix, {"--to-block", "99", "--vars"});
    EXPECT_NE(past.out.find("variables after block 12 of 12:"), std::string::npos) << past.out;
}

TEST_F(SimulateCli, RefusesWhatWouldNotFitAndWritesThePart) {
    const std::string program = "T1 M6\nG0 X0 Y0 Z3.\nG01 Z-1. F100\nX100.\nM30\n";
    const Run tooFine = simulate(program, {"--cell", "0.001", "--tool-table", tools()});
    EXPECT_EQ(tooFine.status, cli::kFailure);
    EXPECT_NE(tooFine.err.find("the stock would need 2400000000 cells (9600 MB) at cell 0.001 mm"),
              std::string::npos)
        << tooFine.err;
    const Run badStock = simulate(program, {"--stock", "10,0,0,10,0,-5"});
    EXPECT_EQ(badStock.status, cli::kUsage);
    EXPECT_NE(badStock.err.find("--stock takes X0,Y0,X1,Y1,TOP,BOTTOM"), std::string::npos);

    const fs::path stl = m_dir / "part.stl";
    const Run written = simulate(
        program, {"--tool-table", tools(), "--stock", "-10,-10,110,10,0,-5", "-o", stl.string()});
    EXPECT_EQ(written.status, cli::kOk) << written.out << written.err;
    EXPECT_GT(fs::file_size(stl), 84u);
    const Run png = simulate(program, {"-o", (m_dir / "part.svg").string()});
    EXPECT_EQ(png.status, cli::kUsage);
}

}  // namespace
}  // namespace tesmara
