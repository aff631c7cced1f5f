/*
 * Draws the return by placing text, check marks and amounts at fixed coordinates over background
 * pages. The tax lines print as they stand in the Form940, so they must be derived before
 * composing; the one figure computed here is the Schedule A total. composeForm940 sets up a single
 * composer and hands it to the page helpers in print order, and each helper begins its page and
 * sets the background before placing anything. Schedule A is a separate document with its own
 * composer.
 */
#include "returns/federal/form940pages.h"

#include "printing/formformats.h"
#include "printing/pagecomposer.h"

#include <QRegularExpression>

namespace ovaft::returns {

namespace {

using printing::PageComposer;
using printing::placeCheck;

constexpr double kLeftOrigin = 1.9;
const Money kPart5Threshold = Money::fromDollars(500);

void amount(PageComposer& c, double x, double y, Money m) {
    c.placeText(x, y, printing::boxAmount(m, printing::kForm940Amounts));
}

void page1(PageComposer& c, const Form940& f, const EmployerHeading& er) {
    c.beginPage();
    c.setBackground(QStringLiteral("vf021.wmf"), QStringLiteral("vf014.tfl"));
    printing::placeDigits(c, er.tid, 0, 1.14, printing::kForm940EinBoxes);
    c.placeText(2.0, 1.47, er.name);
    c.placeText(1.7, 1.8, er.tradeName);
    c.placeText(1.25, 2.13, er.suite.isEmpty() ? er.street : er.street + QStringLiteral("  ") + er.suite);
    c.placeText(1.25, 2.60, er.city);
    c.placeText(3.9, 2.60, er.state);
    c.placeText(4.45, 2.60, er.zip);
    placeCheck(c, 5.95, 1.50, f.amended);
    placeCheck(c, 5.95, 1.75, f.successor);
    placeCheck(c, 5.95, 2.00, f.noPayments);
    placeCheck(c, 5.95, 2.24, f.finalReturn);
    if (!f.line1b && f.line1a.size() == 2) {
        c.placeText(6.43, 3.92, f.line1a.left(1));
        c.placeText(6.9, 3.92, f.line1a.mid(1, 1));
    }
    placeCheck(c, 6.34, 4.29, f.line1b);
    placeCheck(c, 6.34, 4.58, f.line2);
    amount(c, 6.65, 5.17, f.line3);
    amount(c, 4.65, 5.40, f.line4);
    // Indexed like line4Boxes, 4a to 4e, running down each column before moving right: 4d is index
    // 3 and lands at 4.34, 5.81.
    const double boxX[] = {2.23, 2.23, 4.34, 4.34, 6.03};
    const double boxY[] = {5.63, 5.81, 5.63, 5.81, 5.63};
    for (int i = 0; i < 5; ++i) placeCheck(c, boxX[i], boxY[i], f.line4Boxes[static_cast<size_t>(i)]);
    amount(c, 4.65, 6.16, f.line5);
    // lines and ys pair up by index, so an added or moved line needs the same change in both
    // arrays and in the loop bound.
    const Money lines[] = {f.line6, f.line7, f.line8, f.line9, f.line10, f.line11, f.line12, f.line13, f.line14, f.line15};
    const double ys[] = {6.41, 6.73, 7.08, 7.66, 8.05, 8.32, 8.88, 9.21, 9.747, 10.08};
    for (int i = 0; i < 10; ++i) amount(c, 6.65, ys[i], lines[i]);
    placeCheck(c, 5.536, 10.29, f.applyToNext);
    placeCheck(c, 6.836, 10.29, f.refund);
}

void page2(PageComposer& c, const Form940& f, const EmployerHeading& er) {
    c.beginPage();
    c.setBackground(QStringLiteral("vf0b21.wmf"), QStringLiteral("vf014.tfl"));
    c.placeText(0.8, 0.93, er.name);
    // The slicing expects a tid of bare digits: 123456789 prints as 12-3456789.
    c.placeText(6.0, 0.93, er.tid.left(2) + QLatin1Char('-') + er.tid.mid(2));
    if (f.line12 > kPart5Threshold) {
        const double ys[] = {1.87, 2.22, 2.56, 2.87};
        for (int i = 0; i < 4; ++i) amount(c, 5.17, ys[i], f.line16[static_cast<size_t>(i)]);
        amount(c, 5.17, 3.23, f.line17);
    }
    const Designee& d = f.parties.designee;
    if (d.on) {
        c.placeText(0.79, 4.14, QStringLiteral("X"));
        c.placeText(3.8, 4.1, d.name);
        // Punctuation is stripped from a copy so that the slices fall on digits: "(555) 123-4567"
        // gives 555, 123 and 4567. A short number leaves the later parts empty.
        const QString phone = QString(d.phone).remove(QRegularExpression(QStringLiteral("[^0-9]")));
        c.placeText(6.05, 4.1, phone.left(3));
        c.placeText(6.6, 4.1, phone.mid(3, 3));
        c.placeText(7.15, 4.1, phone.mid(6));
        const double pinX[] = {5.95, 6.35, 6.77, 7.17, 7.55};
        // A PIN shorter than five characters fills the boxes from the left; extra characters are
        // dropped.
        for (int i = 0; i < 5 && i < d.pin.size(); ++i) c.placeText(pinX[i], 4.45, d.pin.mid(i, 1));
    } else {
        c.placeText(0.79, 4.67, QStringLiteral("X"));
    }
    const Signer& s = f.parties.signer;
    // Name and title print even when the signer is switched off; only the date and phone depend on
    // s.on.
    c.placeText(5.38, 5.9, s.name);
    c.placeText(5.4, 6.27, s.title);
    if (s.on) {
        // Provisional positions: the date and phone boxes under the signature line.
        if (s.date.isValid()) c.placeText(1.25, 6.62, s.date.toString(QStringLiteral("MM/dd/yyyy")));
        // Split by position without stripping, unlike the designee's phone, so the first three
        // characters must be the area code.
        c.placeText(5.4, 6.62, printing::phoneText(s.phone.left(3), s.phone.mid(3)));
    }
    const PaidPreparer& p = f.parties.preparer;
    if (p.on) {
        // Provisional positions: the paid preparer block.
        c.placeText(2.1, 7.55, p.name);
        c.placeText(6.35, 7.55, p.ssnOrPtin);
        if (p.date.isValid()) c.placeText(6.35, 7.9, p.date.toString(QStringLiteral("MM/dd/yyyy")));
        c.placeText(2.1, 8.25, p.firmName);
        c.placeText(6.35, 8.25, p.ein);
        c.placeText(2.1, 8.6, p.street);
        c.placeText(6.35, 8.6, printing::phoneText(p.phone.left(3), p.phone.mid(3)));
        c.placeText(2.1, 8.95, p.city);
        c.placeText(5.1, 8.95, p.state);
        c.placeText(6.35, 8.95, p.zip);
        placeCheck(c, 7.45, 7.2, p.selfEmployed);
    }
}

void voucher(PageComposer& c, const Form940& f, const EmployerHeading& er) {
    c.beginPage();
    c.setBackground(QStringLiteral("vf0v21.wmf"), QStringLiteral("vf014.tfl"));
    // Provisional positions: EIN, amount, name and address lines.
    c.placeText(0.6, 8.15, er.tid.left(2) + QLatin1Char('-') + er.tid.mid(2));
    // The amount comes from the voucher's own field, not from a numbered line of the return.
    amount(c, 5.6, 8.15, f.voucherAmount);
    c.placeText(3.0, 8.65, er.name);
    c.placeText(3.0, 9.0, er.street);
    c.placeText(3.0, 9.35, er.city + QStringLiteral(", ") + er.state + QLatin1Char(' ') + er.zip);
}

}  // namespace

printing::Document composeForm940(const Form940& f, const EmployerHeading& er, const QString& formsFolder) {
    PageComposer c(formsFolder);
    c.beginJob(QStringLiteral("Print Federal Form 940"));
    // Set once before the first page, for the form pages and the voucher alike.
    c.setLeftOrigin(kLeftOrigin);
    c.setLineStep(0.133);
    page1(c, f, er);
    page2(c, f, er);
    if (f.printVoucher) voucher(c, f, er);
    return c.endJob();
}

// Yields one page even when no row is active, then with a zero total; whether the schedule is
// needed is left to the caller.
printing::Document composeScheduleA(const Form940& f, const EmployerHeading& er, const QString& formsFolder) {
    PageComposer c(formsFolder);
    c.beginJob(QStringLiteral("Print Federal Form 940"));
    c.beginPage();
    c.setBackground(QStringLiteral("vf0a21.wmf"), QStringLiteral("vf014.tfl"));
    printing::placeDigits(c, er.tid, 0, 1.52, printing::kForm940EinBoxes);
    c.placeText(2.1, 1.86, er.name);
    Money total;
    for (size_t i = 0; i < f.scheduleA.size(); ++i) {
        const ScheduleARow& r = f.scheduleA[i];
        // Skipped rows leave their place empty, because the position follows from the index.
        // scheduleA must therefore keep the order of freshScheduleA.
        if (!r.active) continue;
        const bool left = static_cast<int>(i) < kScheduleALeftRows;
        // Index 26 ends the left column at 3.1 + 6.5 = 9.6; index 27 starts the right one at 3.1
        // again.
        const double y = 3.1 + 0.25 * static_cast<double>(left ? i : i - kScheduleALeftRows);
        c.placeText(left ? 0.6 : 4.3, y, QStringLiteral("X"));
        amount(c, left ? 1.15 : 4.9, y, r.wages);
        amount(c, left ? 2.95 : 6.7, y, r.amount);
        // Summed after the active check, so the total matches the printed amounts.
        total += r.amount;
    }
    amount(c, 6.5, 10.15, total);
    return c.endJob();
}

}  // namespace ovaft::returns
