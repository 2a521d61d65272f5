#include "app/sheet_requests.hpp"

#include "app/session.hpp"
#include "files/file_write.hpp"
#include "files/system_reasons.hpp"
#include "files/system_text.hpp"
#include "program/layout.hpp"
#include "workspace/workspace_messages.hpp"

namespace tesmara {

namespace {

SheetRequest baseRequest(const AppState& state, std::string jobName) {
    SheetRequest request;
    request.jobName = std::move(jobName);
    request.date = todayText();
    request.options = previewOptions(state);
    request.machine = state.machine;
    return request;
}

}  // namespace

std::optional<SheetRequest> windowSheetRequest(AppState& state, const Operation& op) {
    std::optional<SlotText> slot = slotText(state, op);
    if (!slot) {
        return std::nullopt;
    }
    SheetRequest request = baseRequest(state, std::string(op.title));
    request.text = std::move(slot->text);
    request.form = std::move(slot->form);
    return request;
}

SheetRequest workspaceSheetRequest(const AppState& state, std::vector<std::string>& errors) {
    WorkspaceRead read = state.workspace.read();
    errors = std::move(read.errors);
    SheetRequest request = baseRequest(state, "工作区");
    request.text = consolidatedFile(read.texts.main, read.texts.subprograms);
    return request;
}

std::optional<std::string> writeSheetFile(const std::filesystem::path& path, std::string_view pdf) {
    if (const auto failure = writeFileAtomically(path, pdf)) {
        return workspaceText(WorkspaceMessage::CannotWrite,
                             {pathText(path), failureReason(*failure, kDesktopLanguage)});
    }
    return std::nullopt;
}

std::string sheetFileName(const SheetRequest& request) {
    return "工艺单-" + request.jobName + "-" + request.date + ".pdf";
}

}  // namespace tesmara
