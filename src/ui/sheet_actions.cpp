#include "ui/sheet_actions.hpp"

#include <QCoreApplication>
#include <QFileInfo>
#include <QWidget>

#include "app/session.hpp"
#include "app/sheet_requests.hpp"
#include "files/system_text.hpp"
#include "sheet/sheet_paint.hpp"
#include "sheet/sheet_pdf.hpp"
#include "ui/prompts.hpp"

#ifdef TESMARA_PRINT
#include <QPrintDialog>
#include <QPrinter>
#endif

namespace tesmara::ui {

void writeSheet(Prompts& prompts, QWidget* parent, const SheetRequest& request,
                std::string& runFolder) {
    const QString folder = QString::fromStdString(runFolder);
    const QString name = QString::fromStdString(sheetFileName(request));
    std::optional<QString> chosen;
    QString path;
    for (;;) {
        chosen = prompts.askSheetName(parent,
                                      folder.isEmpty() ? name : folder + QLatin1Char('/') + name);
        if (!chosen) {
            return;
        }
        path = *chosen;
        if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
            path += QStringLiteral(".pdf");
        }
        if (const auto refused = outputRefusal(utf8Path(path.toStdString()))) {
            prompts.tell(parent, errorCaption(), QString::fromStdString(*refused));
            return;
        }
        if (!QFileInfo::exists(path) || prompts.confirmOverwrite(parent, path)) {
            break;
        }
    }
    runFolder = QFileInfo(path).absolutePath().toStdString();
    const std::string pdf = sheet::setupSheetPdf(buildSetupSheet(request));
    if (const auto error = writeSheetFile(utf8Path(path.toStdString()), pdf)) {
        prompts.tell(parent, errorCaption(), QString::fromStdString(*error));
        return;
    }
    prompts.openDocument(path);
}

void writeWorkspaceSheet(AppState& state, Prompts& prompts, QWidget* parent) {
    std::vector<std::string> errors;
    const SheetRequest request = workspaceSheetRequest(state, errors);
    if (!errors.empty()) {
        tellErrors(prompts, parent, errors);
        return;
    }
    if (!holdsUnexportedPrograms(state)) {
        prompts.tell(parent, infoCaption(),
                     QCoreApplication::translate("tesmara::ui::MainWindow",
                                                 "工作区里还没有程序：先在操作窗口里按“多出”。"));
        return;
    }
    writeSheet(prompts, parent, request, state.saveFolder);
}

#ifdef TESMARA_PRINT
bool printingAvailable() {
    return true;
}

void printSheet(QWidget* parent, const SheetRequest& request) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(QStringLiteral("工艺单 %1").arg(QString::fromStdString(request.jobName)));
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    sheet::paintSetupSheet(buildSetupSheet(request), printer);
}
#else
bool printingAvailable() {
    return false;
}

void printSheet(QWidget*, const SheetRequest&) {}
#endif

}  // namespace tesmara::ui
