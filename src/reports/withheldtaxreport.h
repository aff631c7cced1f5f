// WITHHELDTAXREPORT: the withheld tax report window (or, opened in audit
// mode, the payroll audit report) over the logic of withheldtax.h.
#pragma once

#include "printing/document.h"
#include "reports/withheldpages.h"
#include "returns/period/sequencemenu.h"
#include "ui/window.h"
#include "windows/employers/employerwindowvalues.h"

#include <functional>
#include <optional>

class QAction;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace ovaft::ui {
class MaskedEdit;
}

namespace ovaft::period {
class CalculatingDisplay;
}

namespace ovaft::reports {

class PayDetailsFrame;

class WithheldTaxReportWindow : public ui::Window {
    Q_OBJECT
public:
    WithheldTaxReportWindow(employers::WithheldReportValues* values, QWidget* parent = nullptr);
    ~WithheldTaxReportWindow() override;
    void load() override;

    enum class Variant { Withheld, Summary, Audit };
    const std::optional<WithheldExtract>& result() const { return result_; }

private:
    void buildControls();
    bool audit() const;
    ui::MaskedEdit* box(const QString& name) const;
    void fail(ui::MaskedEdit* box, const MessageText& m);
    // The From/To checks on two of the date boxes; the failing one gets the focus.
    std::optional<ReportRange> checkDates(const QString& fromBox, const QString& toBox);
    void enablePrint(std::optional<Variant> only);

    // handlers
    void calculateRange();
    void chooseQuarter(int quarter);
    bool leaveSummaryFrom();
    bool leaveSummaryTo();
    void summarizeClicked();
    void auditClicked();
    void sequenceChanged();
    void next(int fromTab);
    void togglePayDetails();
    void printWithheld();
    void printSummary(SummaryVariant variant);

    // `parts`: PayPeriod for the withheld tax report, AllParts for the summary and the audit.
    bool compute(const ReportRange& range, int parts);
    void showResult();
    int selectedQuarter() const;
    WithheldPrint printValues() const;

    employers::WithheldReportValues* values_;
    std::optional<ReportEmployer> employer_;
    std::optional<WithheldExtract> result_;
    int summaryQuarter_ = 0;  // the quarter the last summary used
    QTabWidget* tabs_ = nullptr;
    QRadioButton* quarterOptions_[5] = {};
    period::SequenceMenu* sequence_ = nullptr;
    QAction* newest_ = nullptr;
    QAction* oldest_ = nullptr;
    std::unique_ptr<period::CalculatingDisplay> calculating_;
    PayDetailsFrame* details_ = nullptr;
    bool checking_ = false;
    // The summary box texts (with the quarter) that last passed their checks.
    std::optional<std::pair<QString, int>> fromPassed_, toPassed_;
};

void registerWithheldTaxReportWindow();

}  // namespace ovaft::reports
