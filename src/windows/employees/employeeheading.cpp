/*
 * Describes the heading row and the state frame as control specs, then locks the built edits and
 * copies names and SSN into them from the cards. Control names are the only link between these
 * steps: the specs must be appended before the window is built, while locking and showing look the
 * same names up on the finished window. The state and employer ID edits are created and locked
 * here but not filled.
 */
#include "windows/employees/employeeheading.h"

#include "ui/masks.h"
#include "ui/window.h"
#include "windows/employees/employeecardsview.h"

namespace ovaft::employees {

using ui::ControlKind;
using ui::ControlSpec;
using ui::DisplayMask;

namespace {
// Has to list each edit that addEmployeeHeading appends; an edit left out would stay open to
// typing.
const char* const kHeadingEdits[] = {"iohdgFN", "iohdgMN", "iohdgLN", "iohdgSUF", "iohdgSSN", "ioTAXST", "ioSTIDNO1"};
}  // namespace

void addEmployeeHeading(std::vector<ControlSpec>& t, const QString& middleNameCaption, const QString& frameCaption) {
    // Each left edge is the previous left plus its width plus a gap of 100: 100 + 1600 + 100 =
    // 1800 for the middle name.
    const struct {
        const char* name;
        QString caption;
        int left, width;
        DisplayMask mask;
    } heading[] = {{"iohdgFN", QStringLiteral("First name"), 100, 1600, DisplayMask::text(15)},
                   {"iohdgMN", middleNameCaption, 1800, 1600, DisplayMask::text(15)},
                   {"iohdgLN", QStringLiteral("Last name"), 3500, 2100, DisplayMask::text(20)},
                   {"iohdgSUF", QStringLiteral("Jr., etc."), 5700, 600, DisplayMask::text(4)},
                   {"iohdgSSN", QStringLiteral("Soc Sec. No."), 6400, 1300, DisplayMask::ssn()}};
    for (const auto& h : heading) {
        // The label ends at 60 + 220 = 280, just above the edit that starts at 300.
        t.push_back({QStringLiteral("lbl_") + QString::fromLatin1(h.name), ControlKind::Label, h.caption,
                     {h.left, 60, h.width, 220}});
        ControlSpec e{QString::fromLatin1(h.name), ControlKind::Edit, QString(), {h.left, 300, h.width, 285}};
        e.mask = h.mask;
        t.push_back(e);
    }
    const QString frame = QStringLiteral("frameTaxState");
    t.push_back({frame, ControlKind::Group, frameCaption, {100, 650, 5200, 600}});
    t.push_back({QStringLiteral("lblTAXST"), ControlKind::Label, QStringLiteral("State "), {100, 280, 500, 240}, frame});
    ControlSpec st{QStringLiteral("ioTAXST"), ControlKind::Edit, QString(), {600, 250, 500, 285}, frame};
    st.mask = DisplayMask::text(2);
    t.push_back(st);
    t.push_back({QStringLiteral("lblSTIDNO1"), ControlKind::Label, QStringLiteral("Employer ID no."), {1300, 280, 1400, 240}, frame});
    ControlSpec id{QStringLiteral("ioSTIDNO1"), ControlKind::Edit, QString(), {2700, 250, 2300, 285}, frame};
    id.mask = DisplayMask::text(15);
    t.push_back(id);
}

void lockEmployeeHeading(const ui::Window& w) {
    for (const char* n : kHeadingEdits) w.control<ui::MaskedEdit>(QString::fromLatin1(n))->setReadOnly(true);
}

void showHeadingNames(const ui::Window& w, const EmployeeCardsView& cards, bool withSsn) {
    for (const char* n : {"FN", "MN", "LN", "SUF"}) {
        const QString column = QString::fromLatin1(n);
        w.control<ui::MaskedEdit>(QStringLiteral("iohdg") + column)->setText(cards.value(QStringLiteral("io") + column).trimmed());
    }
    // Without the flag the heading keeps the SSN it already shows.
    if (withSsn)
        w.control<ui::MaskedEdit>(QStringLiteral("iohdgSSN"))
            ->setValue(qobject_cast<ui::MaskedEdit*>(cards.control(QStringLiteral("ioSSN")))->value());
}

}  // namespace ovaft::employees
