// The pay details frame: an employee's names and SSN over a grid of the
// employee's pay records (sfPayrecs), or the note that there are none. The
// window places it over its employee grid and fills it from payDetailsTable().
#pragma once

#include "core/messagestyle.h"
#include "reports/reporttable.h"
#include "ui/controls.h"

#include <QGroupBox>

#include <optional>

class QLabel;
class QPushButton;

namespace ovaft::ui {
class Grid;
}

namespace ovaft::reports {

// A name box of the frame: its caption and the text it shows.
struct PayDetailsName {
    QString name;     // control name
    QString caption;
    int widthTwips = 1600;
};

class PayDetailsFrame : public QGroupBox {
    Q_OBJECT
public:
    PayDetailsFrame(QWidget* parent, const ui::Twips& at, std::vector<PayDetailsName> names);

    // Fills the frame (names in the order of the boxes) and shows it. The
    // first time, the hint (when set) is shown once it is up.
    void open(const QStringList& names, const ReportTable& records);
    void close();
    bool isOpen() const { return !isHidden(); }
    void setFirstOpenHint(const MessageText& hint) { hint_ = hint; }
    // The button that opens and closes the frame ("Hide Pay Detail" while it
    // is open, "Show Pay Detail" after) and what is disabled meanwhile.
    void setLocks(QList<QPushButton*> toggles, QList<QWidget*> locked) {
        toggles_ = std::move(toggles);
        locked_ = std::move(locked);
    }

    ui::Grid* grid() const { return grid_; }

private:
    std::vector<PayDetailsName> names_;
    ui::Controls controls_;
    ui::Grid* grid_ = nullptr;
    QLabel* none_ = nullptr;
    std::optional<MessageText> hint_;
    QList<QPushButton*> toggles_;
    QList<QWidget*> locked_;
    bool hinted_ = false;
};

// Fills a grid with a report table (SSN and amounts as their columns say).
void fillGrid(ui::Grid* grid, const ReportTable& table);

}  // namespace ovaft::reports
