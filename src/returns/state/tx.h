// TX: the Texas quarterly report window (Forms C-3, C-3V and C-4) on four
// tabs, over the quarter engine and the Texas lines.
#pragma once

#include "returns/state/statereportwindow.h"
#include "returns/state/texas.h"

namespace ovaft::state {

class TxWindow : public StateReportWindow {
    Q_OBJECT
public:
    TxWindow(employers::EmployerReportValues* values, QWidget* parent = nullptr);

    // What the window shows now, for the command line's comparison and tests.
    const TexasC3& lines() const { return c3_; }
    returns::JsonObject json() const { return texasJson(c3_, computation_); }

protected:
    const StateDescription& description() const override { return texasDescription(); }
    void startLines(const StateEmployer& employer) override { c3_ = texasStart(employer); }
    void applyComputation(const StateQuarter&) override { applyTexasComputation(c3_, computation_, *employer_); }
    void showLines() override;
    void takeLines() override;

private:
    void buildTabs();
    void printC3();
    void printC3V();
    TexasPrint printOf() const;

    TexasC3 c3_;
};

void registerTxWindow();

}  // namespace ovaft::state
