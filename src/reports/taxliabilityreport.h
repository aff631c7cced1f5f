// TAXLIABILITYREPORT: the tax liability report window over the logic of
// taxliability.h, opened from the employer window.
#pragma once

#include "printing/document.h"
#include "reports/taxliability.h"
#include "returns/period/quarterframe.h"
#include "returns/period/sequencemenu.h"
#include "ui/window.h"
#include "windows/employers/employerwindowvalues.h"

#include <functional>
#include <optional>

class QPushButton;
class QTabWidget;

namespace ovaft::ui {
class Grid;
}

namespace ovaft::period {
class CalculatingDisplay;
}

namespace ovaft::reports {

class PayDetailsFrame;

class TaxLiabilityReportWindow : public ui::Window {
    Q_OBJECT
public:
    TaxLiabilityReportWindow(employers::EmployerReportValues* values, QWidget* parent = nullptr);
    ~TaxLiabilityReportWindow() override;
    void load() override;

    // Empty until a first calculation succeeds; a later one that fails on its dates leaves the
    // earlier result in place.
    const std::optional<TaxLiability>& result() const { return result_; }

private:
    void buildControls();
    void calculate();
    void compute(const ReportRange& range);
    void showResult();
    void next(int fromTab);
    void togglePayDetails(ui::Grid* grid, QPushButton* button);
    void print();

    // Not owned: the window reads the employer key and employee count from it but does not delete
    // it.
    employers::EmployerReportValues* values_;
    // Empty until load() finds the employer; calculate() and print() return at once while it is.
    std::optional<ReportEmployer> employer_;
    std::optional<TaxLiability> result_;
    // Pay records looked up by eeno, replaced in the same calculation as result_ so that the
    // details match the totals.
    PayRecordsByEmployee records_;
    QTabWidget* tabs_ = nullptr;
    period::QuarterFrame* quarters_ = nullptr;
    period::SequenceMenu* sequence_ = nullptr;
    std::unique_ptr<period::CalculatingDisplay> calculating_;
    PayDetailsFrame* details_ = nullptr;
    // Set by next() once the scrolling hint has been shown.
    bool scrollHintShown_ = false;
};

void registerTaxLiabilityReportWindow();

}  // namespace ovaft::reports
