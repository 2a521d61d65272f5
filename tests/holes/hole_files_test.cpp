/*
 * Tests reading hole positions from CSV and DXF files into HoleImport: points whose coordinates
 * and field values stay text, plus problems each carrying a line, an ImportError and a detail. The
 * HoleFiles fixture gives each test a per-process temp folder, and write() puts exact bytes there
 * as a file. readHoleCsvFile and readDxfHoles take paths, while readHoleCsv takes text. Expected
 * problems are compared whole and in order through Problem and expectProblems. Numbers come back
 * rewritten, for example "10" as "10." and "1e1" as "10.".
 */
#include "holes/hole_files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "holes/hole_csv.hpp"
#include "operations/catalog.hpp"

namespace tesmara {
namespace {

namespace fs = std::filesystem;

class HoleFiles : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("tesmara-holes-" + std::to_string(getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Binary mode lets BOM, CRLF and NUL bytes reach the file unchanged.
    fs::path write(const std::string& name, const std::string& bytes) {
        const fs::path path = m_dir / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    fs::path m_dir;
};

// operator== compares line, error and detail only; systemError is checked apart where it matters.
struct Problem {
    int line;
    ImportError error;
    std::string detail;
    bool operator==(const ImportProblem& p) const {
        return line == p.line && error == p.error && detail == p.detail;
    }
};

// The size assertion stops the test before indexing a shorter problem list.
void expectProblems(const HoleImport& got, const std::vector<Problem>& expected) {
    ASSERT_EQ(got.problems.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(expected[i] == got.problems[i])
            << "problem " << i << ": line " << got.problems[i].line << " '"
            << got.problems[i].detail << "'";
    }
}

// Traced by line: 1 is BOM and comment, 2 is the header (孔直径 fills holeDiameter), 3 is a point, 4
// has "abc" (NotANumber), 5 lacks Y, 6 is blank and skipped, 7 is split by ';' with an empty
// holeDiameter left out, 8 has five cells (TooManyCells), and 9 is quoted -0.5 with 1e1, giving
// "10.".
TEST_F(HoleFiles, CsvRowsWithNamedColumnsAndBadRowsListed) {
    const auto read = readHoleCsvFile(write("holes.csv",
                                            "\xEF\xBB\xBF# from drawing 12\r\n"
                                            "X,Y,孔直径,finalDepth\r\n"
                                            "10,20,8,5\r\n"
                                            "abc,5\r\n"
                                            "30,,6\r\n"
                                            "\r\n"
                                            "40;50;;7\r\n"
                                            "1,2,3,4,5\r\n"
                                            "\"-0.5\",1e1\r\n"),
                                      kMultiHole);
    ASSERT_EQ(read.points.size(), 3u);
    EXPECT_EQ(read.points[0].x, "10.");
    EXPECT_EQ(read.points[0].y, "20.");
    EXPECT_EQ(read.points[0].texts, (FieldValues{{"holeDiameter", "8"}, {"finalDepth", "5"}}));
    EXPECT_EQ(read.points[1].texts, (FieldValues{{"finalDepth", "7"}}))
        << "an empty cell keeps the window's text";
    EXPECT_EQ(read.points[2].x, "-0.5");
    EXPECT_EQ(read.points[2].y, "10.");
    expectProblems(read, {{4, ImportError::NotANumber, "abc"},
                          {5, ImportError::MissingCoordinate, "Y"},
                          {8, ImportError::TooManyCells, ""}});
}

TEST_F(HoleFiles, CsvHeaderThatCannotBeUsedAddsNothing) {
    const struct {
        const char* text;
        Problem problem;
    } cases[] = {
        {"X,Y,toolNumber\n1,2,3\n", {1, ImportError::UnknownColumn, "toolNumber"}},
        {"X,深度\n1,2\n", {1, ImportError::UnknownColumn, "深度"}},
        {"x,坐标X,y\n1,2,3\n", {1, ImportError::RepeatedColumn, "坐标X"}},
        {"X,finalDepth\n1,2\n", {1, ImportError::NoXYColumns, ""}},
    };
    for (const auto& c : cases) {
        const HoleImport read = readHoleCsv(c.text, kMultiHole);
        EXPECT_TRUE(read.points.empty()) << c.text;
        expectProblems(read, {c.problem});
    }
    const HoleImport plain = readHoleCsv("1,2\n\n3\t4\n5,6,7\n", kMultiThread);
    ASSERT_EQ(plain.points.size(), 2u);
    EXPECT_EQ(plain.points[1].x, "3.");
    expectProblems(plain, {{4, ImportError::TooManyCells, ""}});
}

// The window's "取消" stops a long list within a few thousand lines.
TEST_F(HoleFiles, CancelledListStopsEarly) {
    std::string text = "X,Y\n";
    for (int i = 0; i < 100000; ++i) {
        text += std::to_string(i) + ",1\n";
    }
    // go stays false, so all 100,000 rows are read; with cancel already true, the reader must stop
    // well short.
    const std::atomic<bool> go{false};
    EXPECT_EQ(readHoleCsv(text, kMultiHole, &go).points.size(), 100000u);
    const std::atomic<bool> cancel{true};
    EXPECT_LT(readHoleCsv(text, kMultiHole, &cancel).points.size(), 10000u);
}

TEST_F(HoleFiles, FileThatCannotBeReadIsOneProblemWithTheReason) {
    const HoleImport missing = readHoleCsvFile(m_dir / "none.csv", kMultiHole);
    expectProblems(missing, {{0, ImportError::FileUnreadable, ""}});
    EXPECT_EQ(missing.problems[0].systemError, std::errc::no_such_file_or_directory);
    // A folder handed to the DXF reader is refused rather than opened.
    const HoleImport folder = readDxfHoles(m_dir, std::nullopt);
    expectProblems(folder, {{0, ImportError::NotRegularFile, ""}});
    // A named pipe nobody writes to would block the reader for ever.
    const fs::path pipe = m_dir / "pipe.csv";
    // The pipe must exist for the next check to mean anything, hence ASSERT rather than EXPECT.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    expectProblems(readHoleCsvFile(pipe, kMultiHole), {{0, ImportError::NotRegularFile, ""}});
}

// The same CIRCLE builder as in the DXF reader test: layer "0", extra pairs, then centre and
// radius.
std::string circle(const std::string& x, const std::string& y, const std::string& r,
                   const std::string& extra = "") {
    return "0\nCIRCLE\n8\n0\n" + extra + "10\n" + x + "\n20\n" + y + "\n40\n" + r + "\n";
}

// A circle in a block definition, then in model space: (10,20) r 5, (30,40)
// r 2.5, a circle without radius (its CIRCLE on line 52), (7,8) r 5 seen from below.
const std::string kDrawing = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB1\n10\n0\n20\n0\n" +
                             circle("1", "1", "1") + "0\nENDBLK\n0\nENDSEC\n" +
                             "0\nSECTION\n2\nENTITIES\n" + circle("10", "20", "5") +
                             circle("30", "40", "2.5") + circle("50", "60", "0") +
                             circle("7", "8", "5", "210\n0\n220\n0\n230\n-1\n") +
                             "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n5\n21\n5\n0\nENDSEC\n0\nEOF\n";

TEST_F(HoleFiles, DxfCircleCentresOptionallyOfOneDiameter) {
    const fs::path path = write("part.dxf", kDrawing);
    const HoleImport all = readDxfHoles(path, std::nullopt);
    ASSERT_EQ(all.points.size(), 3u);
    EXPECT_EQ(all.points[0].x, "10.");
    EXPECT_EQ(all.points[0].y, "20.");
    EXPECT_EQ(all.points[1].x, "30.");
    EXPECT_EQ(all.points[2].x, "-7.") << "a circle seen from below is mirrored";
    EXPECT_EQ(all.points[2].y, "8.");
    expectProblems(all, {{52, ImportError::BadRadius, "0."}});

    const HoleImport tens = readDxfHoles(path, 10.0);
    ASSERT_EQ(tens.points.size(), 2u);
    EXPECT_EQ(tens.points[1].x, "-7.");

    const HoleImport none = readDxfHoles(write("empty.dxf", "0\nEOF\n"), 10.0);
    expectProblems(none, {{0, ImportError::NoCircleOfDiameter, "10."}});
    expectProblems(readDxfHoles(path, 3.0), {{52, ImportError::BadRadius, "0."}});
}

}  // namespace
}  // namespace tesmara
