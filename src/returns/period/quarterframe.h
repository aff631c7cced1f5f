// The quarter frame of the period windows: five quarter buttons (btnQ1 to
// btnQ5), the From and To boxes (ioReportDateFROM, ioReportDateTO), the
// recalculation button (cmdReset, captioned per window) and, where a window
// has one, the due date (ReportDueDate). A quarter click fills the boxes and
// hides the window's outputs until the next recalculation; the date checks
// show their message and put the focus on the failing box with its text
// selected.
#pragma once

#include "core/programvalues.h"
#include "returns/period/datechecks.h"
#include "ui/controls.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <optional>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace ovaft::ui {
class MaskedEdit;
}

namespace ovaft::period {

struct QuarterFrameOptions {
    QString frameName = QStringLiteral("frameQuarter");
    QString caption = QStringLiteral("Select quarter");
    ui::Twips at{0, 0, 3855, 2055};  // the frame, in its parent
    QString resetCaption = QStringLiteral("Recalculate");
    bool dueDate = false;
    QString dueDateCaption = QStringLiteral("Report Due Date:  ");
    bool dueDateLong = true;  // mm/dd/yyyy; mm/dd/yy otherwise
    PeriodCheckTexts texts;
};

struct CheckedPeriod {
    QDate from;
    QDate to;
};

class QuarterFrame : public QObject {
    Q_OBJECT
public:
    // Builds the frame on `parent` (a window's client area or a tab page) and
    // adds its controls to `controls`; quarter 1 is selected and filled in.
    QuarterFrame(QWidget* parent, ui::Controls& controls, const QuarterFrameOptions& options,
                 const ProgramValues& values);

    int quarter() const { return quarter_; }
    // Selects quarter button n and fills in its dates (no signal).
    void selectQuarter(int quarter);

    QString fromText() const;
    QString toText() const;
    QString dueDateText() const;
    void setDates(const QString& from, const QString& to);

    // The date checks; on a failure the message shows, the failing box has
    // the focus with its whole text selected, and nothing is returned.
    std::optional<CheckedPeriod> checkDates(QWidget* messageParent);

    // Outputs (print buttons, a file button) a quarter click hides until
    // showOutputs() after the next recalculation.
    void setOutputs(QList<QWidget*> outputs) { outputs_ = std::move(outputs); }
    void hideOutputs();
    void showOutputs();

    QGroupBox* frame() const { return frame_; }
    QPushButton* resetButton() const { return reset_; }

signals:
    // A quarter button was clicked; its dates are in the boxes.
    void quarterChosen(int quarter);
    void resetClicked();

private:
    const ProgramValues& values_;
    QuarterFrameOptions options_;
    QGroupBox* frame_ = nullptr;
    QRadioButton* buttons_[5] = {};
    ui::MaskedEdit* from_ = nullptr;
    ui::MaskedEdit* to_ = nullptr;
    ui::MaskedEdit* due_ = nullptr;
    QPushButton* reset_ = nullptr;
    QList<QWidget*> outputs_;
    int quarter_ = 1;
};

}  // namespace ovaft::period
