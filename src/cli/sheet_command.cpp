#include <filesystem>

#include "app/output.hpp"
#include "app/setup_sheet.hpp"
#include "cli/check_args.hpp"
#include "cli/cli.hpp"
#include "files/system_text.hpp"
#include "sheet/sheet_pdf.hpp"

namespace tesmara::cli {

// The setup sheet of a program file as PDF; the job is named after the file
// written. A program with errors still gets its sheet, which lists them.
int sheetCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    CheckArgs parsed;
    if (!parseCheckArgs(Command::Sheet, args, parsed, err)) {
        return kUsage;
    }
    if (!endsWithIgnoringCase(parsed.output, ".pdf")) {
        err << "tesmara-cli sheet: " << usageText(UsageText::SheetOutput, parsed.language) << "\n";
        return kUsage;
    }
    if (!sheet::pdfSupported()) {
        err << "tesmara-cli sheet: " << usageText(UsageText::SheetNoPdf, parsed.language) << "\n";
        return kUsage;
    }
    SheetRequest request;
    if (!readInput("sheet", parsed.input, request.text, err, parsed.language) ||
        !loadToolTable("sheet", parsed, err) || !loadMachineProfile("sheet", parsed, err)) {
        return kFailure;
    }
    request.jobName = pathText(utf8Path(parsed.output).stem());
    request.date = todayText();
    request.options = parsed.options;
    request.machine = parsed.profile;
    request.machineSource = parsed.machine;
    const std::string pdf = sheet::setupSheetPdf(buildSetupSheet(request));
    if (pdf.empty()) {
        err << "tesmara-cli sheet: the sheet could not be laid out as PDF\n";
        return kFailure;
    }
    return emit(pdf, parsed.output, parsed.language, out, err);
}

}  // namespace tesmara::cli
