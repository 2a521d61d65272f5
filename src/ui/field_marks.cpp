#include "ui/field_marks.hpp"

#include <QLineEdit>
#include <map>

#include "app/form_messages.hpp"
#include "ui/form.hpp"
#include "ui/preview_pane.hpp"

namespace tesmara::ui {

namespace {

// The pane's colours, so that a marked field and its line look alike.
constexpr auto kMarkedStyle =
    "QLineEdit { border: 2px solid rgb(190, 0, 0); background: rgb(255, 236, 236); }";
constexpr auto kWarnedStyle =
    "QLineEdit { border: 2px solid rgb(200, 120, 0); background: rgb(255, 246, 225); }";

struct Reasons {
    QStringList lines;
    bool fault = false;  // else only warnings
};

void mark(QLineEdit* edit, const Reasons* reasons) {
    edit->setProperty(kFieldProblemProperty, reasons != nullptr && reasons->fault);
    edit->setProperty(kFieldWarningProperty, reasons != nullptr && !reasons->fault);
    edit->setToolTip(reasons != nullptr ? reasons->lines.join('\n') : QString());
    if (reasons == nullptr) {
        edit->setStyleSheet({});
    } else {
        edit->setStyleSheet(QString::fromLatin1(reasons->fault ? kMarkedStyle : kWarnedStyle));
    }
}

}  // namespace

void showFormCheck(QWidget* window, const Operation& op, const FieldValues& texts,
                   const std::vector<Hole>& holes, const check::ToolTable& tools,
                   PreviewPane& pane) {
    const ToolDiameter diameter = [&tools](int tool) { return tools.diameter(tool); };
    const auto control = [&op](std::string_view field) {
        return qtText(findField(op, field)->control);
    };
    std::map<std::string_view, Reasons> reasons;
    std::vector<FieldProblemItem> items;
    for (const FieldProblem& p : checkForm(op, texts, diameter)) {
        Reasons& r = reasons[p.field];
        r.lines << QString::fromStdString(formProblemMessage(op, p, Language::Chinese));
        r.fault = r.fault || !isFormWarning(p.code);
        items.push_back({control(p.field),
                         QString::fromStdString(formProblemLine(op, p, Language::Chinese)), -1,
                         isFormWarning(p.code)});
    }
    for (const HoleProblem& p : checkHoles(op, holes, texts, diameter)) {
        items.push_back({control(p.problem.field),
                         QString::fromStdString(holeProblemLine(op, p, Language::Chinese)), p.hole,
                         isFormWarning(p.problem.code)});
    }
    for (const Field& f : op.fields) {
        if (auto* edit = window->findChild<QLineEdit*>(qtText(f.control))) {
            const auto it = reasons.find(f.name);
            mark(edit, it != reasons.end() ? &it->second : nullptr);
        }
    }
    pane.setFieldProblems(std::move(items));
}

void focusField(QWidget* window, const QString& control) {
    if (auto* edit = window->findChild<QLineEdit*>(control)) {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    }
}

}  // namespace tesmara::ui
