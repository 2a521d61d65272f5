#include "ui/field_marks.hpp"

#include <QLineEdit>
#include <map>

#include "app/form_messages.hpp"
#include "app/tool_match.hpp"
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

// The problems of each hole against the form's other texts, those beyond
// what the pane lists only counted.
FieldProblemItems holeItems(const Operation& op, const std::vector<Hole>& holes,
                            const FieldValues& texts, const ToolDiameter& diameter) {
    FieldProblemItems items;
    for (const HoleProblem& p : checkHoles(op, holes, texts, diameter)) {
        if (items.items.size() == PreviewPane::kMostListed) {
            ++items.unlisted;
            continue;
        }
        items.items.push_back({qtText(findField(op, p.problem.field)->control),
                               QString::fromStdString(holeProblemLine(op, p, Language::Chinese)),
                               p.hole, isFormWarning(p.problem.code)});
    }
    return items;
}

}  // namespace

void showFormCheck(QWidget* window, const Operation& op, const FieldValues& texts,
                   const std::shared_ptr<const std::vector<Hole>>& holes,
                   const check::ToolTable& tools, PreviewPane& pane) {
    const ToolDiameter diameter = [&tools](int tool) { return tools.diameter(tool); };
    const auto control = [&op](std::string_view field) {
        return qtText(findField(op, field)->control);
    };
    std::map<std::string_view, Reasons> reasons;
    FieldProblemItems items;
    std::vector<FieldProblem> problems = checkForm(op, texts, diameter);
    for (FieldProblem& p : toolMismatches(op, texts, tools)) {
        problems.push_back(std::move(p));
    }
    for (const FieldProblem& p : problems) {
        Reasons& r = reasons[p.field];
        r.lines << QString::fromStdString(formProblemMessage(op, p, Language::Chinese));
        r.fault = r.fault || !isFormWarning(p.code);
        items.add(
            {control(p.field), QString::fromStdString(formProblemLine(op, p, Language::Chinese)),
             -1, isFormWarning(p.code)},
            PreviewPane::kMostListed);
    }
    // A few thousand holes are checked in a few milliseconds; more beside the window.
    constexpr std::size_t kHolesAtOnce = 5'000;
    const bool many = holes->size() > kHolesAtOnce;
    if (!many) {
        items.add(holeItems(op, *holes, texts, diameter), PreviewPane::kMostListed);
    }
    for (const Field& f : op.fields) {
        if (auto* edit = window->findChild<QLineEdit*>(qtText(f.control))) {
            const auto it = reasons.find(f.name);
            mark(edit, it != reasons.end() ? &it->second : nullptr);
        }
    }
    pane.setFieldProblems(std::move(items));
    if (many) {
        pane.addFieldProblemsLater([&op, holes, texts, tools] {
            return holeItems(op, *holes, texts,
                             [&tools](int tool) { return tools.diameter(tool); });
        });
    }
}

void focusField(QWidget* window, const QString& control) {
    if (auto* edit = window->findChild<QLineEdit*>(control)) {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    }
}

}  // namespace tesmara::ui
