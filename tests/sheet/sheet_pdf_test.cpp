// The setup sheet as the shop reads it: the PDF's text through pdftotext.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/session.hpp"
#include "app/setup_sheet.hpp"
#include "app/sheet_requests.hpp"
#include "check/report.hpp"
#include "cli/cli.hpp"
#include "cli/cli_run.hpp"
#include "file_bytes.hpp"
#include "machine/cycle_time_text.hpp"
#include "sheet/sheet_pdf.hpp"

namespace tesmara {
namespace {

namespace fs = std::filesystem;

class SheetPdf : public testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                (std::string("tesmara-sheet-") +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        std::ofstream(m_dir / "tools.csv") << "tool,diameter,radius_register\n3,10,\n5,8,25\n";
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // The PDF's text in reading order, pages one after the other.
    std::string pdfText(const fs::path& pdf) const {
        const fs::path text = m_dir / "sheet.txt";
        const std::string command =
            "pdftotext -layout '" + pdf.string() + "' '" + text.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0)
            << "pdftotext (Debian poppler-utils) could not read " << pdf;
        return readBytes(text);
    }
    std::string path(const std::string& name) const { return (m_dir / name).string(); }

    fs::path m_dir;
};

void expectAll(const std::string& text, std::initializer_list<std::string> wanted) {
    for (const std::string& w : wanted) {
        EXPECT_NE(text.find(w), std::string::npos) << "missing '" << w << "' in:\n" << text;
    }
}

TEST_F(SheetPdf, AMultiHoleProgramsSheetNamesToolsHolesAndTheCycleTime) {
    const std::string program = std::string(TESMARA_GOLDEN_DIR) + "/multi-hole/typical.nc";
    const CliRun r =
        runCli({"sheet", program, "--tool-table", path("tools.csv"), "-o", path("flange.pdf")});
    ASSERT_EQ(r.status, cli::kOk) << r.err;
    const std::string pdf = readBytes(m_dir / "flange.pdf");
    ASSERT_TRUE(pdf.starts_with("%PDF-")) << pdf.substr(0, 20);
    EXPECT_NE(pdf.find("/FontFile2"), std::string::npos) << "the CJK font is embedded";

    // The time the sheet must show, worked out as the sheet works it out.
    SheetRequest request;
    request.text = readBytes(program);
    request.options.tools.tools = {{3, 10.0, 0}};
    const SetupSheet sheet = buildSetupSheet(request);
    ASSERT_TRUE(sheet.time);
    const std::string text = pdfText(m_dir / "flange.pdf");
    expectAll(text, {"工艺单", "工件：flange", "刀具（按使用顺序）", "孔位（共 2 个，工件坐标）",
                     "程序检查", "备注", "O100", "O8000", "主程序", "子程序", "T3", "D3", "H3",
                     "G54", "Z30", "100", "160", "-50.5", "20", "12.5", "Z-6",
                     "约 " + check::durationText(sheet.time->total(), Language::Chinese),
                     cycleTimeParts(*sheet.time, Language::Chinese),
                     // The simulated part, measured about each hole the program sets.
                     "模拟零件测量（与表单比较）", "顶部直径", "底部直径", "深度", "X100 Y-50.5",
                     "X160 Y-50.5"});
    EXPECT_EQ(text.find("没有模拟零件"), std::string::npos) << text;
}

// From a window: the part measured against the form's values, which a tool
// the table lacks meets as well, cut as the Ø10 stand-in whose radius the
// compensation takes too; the sheet says once that it stood in.
TEST_F(SheetPdf, AWindowsSheetMeasuresThePartAgainstItsForm) {
    struct Case {
        const char* name;
        std::vector<check::ToolEntry> tools;
        std::vector<std::string> wanted;
        std::vector<std::string> unwanted;
    };
    const Case cases[] = {
        {"the table's T3", {{3, 10.0, 0}}, {"深度", "6", "符合"}, {"不符"}},
        {"no T3 in the table", {}, {"符合", "刀具 T3 在刀具表中没有直径：按 Ø10"}, {"不符"}},
    };
    for (const Case& c : cases) {
        AppState state{Workspace(m_dir)};
        state.tools.tools = c.tools;
        const Operation& op = *findOperation("circle-hole");
        FieldValues fields{{"toolNumber", "3"},      {"coordX", "10"},         {"coordY", "5"},
                           {"startDepth", "1"},      {"finalDepth", "6"},      {"depthPerCut", "2"},
                           {"circleDiameter", "20"}, {"spindleSpeed", "1200"}, {"feedRate", "300"}};
        generate(state, op, fields, true, true);
        const std::optional<SheetRequest> request = windowSheetRequest(state, op);
        ASSERT_TRUE(request) << c.name;
        const std::string pdf = sheet::setupSheetPdf(buildSetupSheet(*request));
        std::ofstream(m_dir / "window.pdf", std::ios::binary) << pdf;
        const std::string text = pdfText(m_dir / "window.pdf");
        SCOPED_TRACE(c.name);
        expectAll(text, {"模拟零件测量（与表单比较）", "顶部直径", "X10 Y5", "20"});
        for (const std::string& w : c.wanted) {
            EXPECT_NE(text.find(w), std::string::npos) << "missing '" << w << "' in:\n" << text;
        }
        for (const std::string& u : c.unwanted) {
            EXPECT_EQ(text.find(u), std::string::npos) << "'" << u << "' in:\n" << text;
        }
    }
}

TEST_F(SheetPdf, TheMachineFileChangesTheTimeAndAWrongOneWritesNothing) {
    const std::string program = std::string(TESMARA_GOLDEN_DIR) + "/multi-hole/typical.nc";
    std::ofstream(m_dir / "slow.ini") << "tool_change = 40\n";
    ASSERT_EQ(runCli({"sheet", program, "--machine", path("slow.ini"), "-o", path("a.pdf")}).status,
              cli::kOk);
    expectAll(pdfText(m_dir / "a.pdf"), {"换刀 40 秒", path("slow.ini")});

    std::ofstream(m_dir / "bad.ini") << "accel_z = 0\n";
    const CliRun bad = runCli(
        {"sheet", program, "--machine", path("bad.ini"), "-o", path("b.pdf"), "--lang", "zh"});
    EXPECT_EQ(bad.status, cli::kFailure);
    EXPECT_NE(bad.err.find("第 1 行：accel_z（Z 轴加速度）：必须大于 0 mm/s²"), std::string::npos)
        << bad.err;
    EXPECT_FALSE(fs::exists(m_dir / "b.pdf"));
    const CliRun notPdf = runCli({"sheet", program, "-o", path("c.txt")});
    EXPECT_EQ(notPdf.status, cli::kUsage);
    EXPECT_NE(notPdf.err.find(".pdf"), std::string::npos);
}

// "螺纹铣（单）"'s sheet fits its page, notes and signature included; a long
// name shows whole, and a measurement the form asks nothing of is not judged.
TEST_F(SheetPdf, AThreadWindowsSheetIsOnePageWithNothingCutOrJudgedUnasked) {
    AppState state{Workspace(m_dir)};
    state.tools.tools = {{3, 12.0, 0}};
    const Operation& op = *findOperation("thread");
    FieldValues fields{{"coordX", "100"},
                       {"coordY", "-50.5"},
                       {"toolNumber", "3"},
                       {"spindleSpeed", "1500"},
                       {"feedRate", "200"},
                       {"finalDepth", "20"},
                       {"planeHeight", "0"},
                       {"threadMinorDiameter", "17.294"},
                       {"threadMajorDiameter", "20"},
                       {"threadDepthOfCut", "0.5"},
                       {"threadPitch", "2.5"},
                       {"toolRadius", "6"}};
    generate(state, op, fields, true, true);
    const std::optional<SheetRequest> request = windowSheetRequest(state, op);
    ASSERT_TRUE(request);
    SetupSheet sheet = buildSetupSheet(*request);
    sheet.measurements.push_back({"圆度（半径差）", "X100 Y-50.5", "0.004", "", true});
    std::ofstream(m_dir / "thread.pdf", std::ios::binary) << sheet::setupSheetPdf(sheet);
    const std::string text = pdfText(m_dir / "thread.pdf");
    expectAll(text, {"平面高度（螺旋爬升到的深度）", "备注", "操作者", "第1页"});
    EXPECT_EQ(text.find("第2页"), std::string::npos) << text;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("圆度（半径差）") != std::string::npos) {
            EXPECT_EQ(line.find("符合"), std::string::npos) << line;
        }
    }
}

// "工艺单" of the workspace: every program collected, in order, on one sheet.
TEST_F(SheetPdf, TheWholeWorkspacesSheetListsEveryProgramAndTool) {
    AppState state{Workspace(m_dir)};
    ASSERT_TRUE(state.workspace.reset().empty());
    const auto add = [&state](const char* id, FieldValues fields, bool hole) {
        const Operation& op = *findOperation(id);
        openWindow(state, op);
        if (hole) {
            nextHole(state, op, fields);
        }
        const std::string program = generate(state, op, fields, false, false);
        const AppendReport report = appendToWorkspace(state, op, program, fields);
        EXPECT_TRUE(report.errors.empty());
    };
    add("circle-hole",
        {{"toolNumber", "3"},
         {"coordX", "10"},
         {"coordY", "5"},
         {"startDepth", "1"},
         {"finalDepth", "6"},
         {"depthPerCut", "2"},
         {"circleDiameter", "20"},
         {"spindleSpeed", "1200"},
         {"feedRate", "300"}},
        false);
    add("multi-thread",
        {{"toolNumber", "5"},
         {"spindleSpeed", "2500"},
         {"feedRate", "400"},
         {"subprogramNumber", "20"},
         {"coordX", "60"},
         {"coordY", "-30"},
         {"finalDepth", "15"},
         {"planeHeight", "0"},
         {"threadMinorDiameter", "8.5"},
         {"threadMajorDiameter", "10"},
         {"threadDepthOfCut", "0.3"},
         {"threadPitch", "1.5"},
         {"toolRadius", "3"}},
        true);
    std::vector<std::string> errors;
    const SheetRequest request = workspaceSheetRequest(state, errors);
    ASSERT_TRUE(errors.empty());
    const std::string pdf = sheet::setupSheetPdf(buildSetupSheet(request));
    std::ofstream(m_dir / "workspace.pdf", std::ios::binary) << pdf;
    expectAll(pdfText(m_dir / "workspace.pdf"), {"工件：工作区", "O100", "O20", "T3", "T5",
                                                 "孔位（共 2 个", "60", "-30", "顶部直径"});
}

}  // namespace
}  // namespace tesmara
