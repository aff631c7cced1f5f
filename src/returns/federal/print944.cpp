/*
 * Runs the Form 944 window by keeping three things in step: the controls, one Form944 in memory
 * and the stored copy. An edit is read into the form, the dependent lines are worked out and the
 * whole form is shown again. Extraction changes only the form in memory; storing goes through
 * save, apart from the new copy that load may write. atOpening_ keeps the form as JSON from the
 * last load, save or unlock, and quitting compares against it. New code that stores the form must
 * therefore refresh atOpening_ as well.
 */
#include "returns/federal/print944.h"

#include "core/dates.h"
#include "core/programvalues.h"
#include "returns/common/prepframes.h"
#include "returns/common/returncopy.h"
#include "returns/federal/annualwindow.h"
#include "returns/federal/form944pages.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace ovaft::returns {

namespace {

using ui::ControlKind;
using F = FormField<Form944>;

#define AMOUNT(...) FORM_AMOUNT(Form944, __VA_ARGS__)
#define CHECK(...) FORM_CHECK(Form944, __VA_ARGS__)
#define TEXT(...) FORM_TEXT(Form944, __VA_ARGS__)
#define PHONE(...) FORM_PHONE(Form944, __VA_ARGS__)
#define DATE(...) FORM_DATE(Form944, __VA_ARGS__)

// Also used as tab indexes, so the order must match the tab captions passed to buildFields.
enum Page { Lines1To9, Lines10To12, Part2, Parts3To5 };

// Entry m is the caption of months[m]. The loop in fields() runs over twelve entries, so the list
// has to stay complete and in calendar order.
const char* const kMonthNames[] = {"13a. January", "13b. February", "13c. March",     "13d. April",
                                   "13e. May",     "13f. June",     "13g. July",      "13h. August",
                                   "13i. September", "13j. October", "13k. November", "13l. December"};

// Built once on the first call and shared afterwards. Building, filling, reading and edit reports
// all go through this table, so a control outside it needs its own handling.
const std::vector<F>& fields() {
    static const std::vector<F> t = [] {
        std::vector<F> v = {
            AMOUNT("io2", "1. Wages, tips, and other compensation", Lines1To9, 0, 0, f.line1, false),
            AMOUNT("io3", "2. Federal income tax withheld", Lines1To9, 0, 1, f.line2, false),
            CHECK("cb4", "3. No wages subject to social security or Medicare tax", Lines1To9, 1, 1, f.line3),
            AMOUNT("io5ac1", "4a. Taxable social security wages", Lines1To9, 0, 2, f.line4a1, false),
            AMOUNT("io5ac2", "x 0.124 =", Lines1To9, 1, 2, f.line4a2, true),
            AMOUNT("io4aic1", "4a(i). Qualified sick leave wages", Lines1To9, 0, 3, f.line4ai1, false),
            AMOUNT("io4aic2", "x 0.062 =", Lines1To9, 1, 3, f.line4ai2, true),
            AMOUNT("io4aiic1", "4a(ii). Qualified family leave wages", Lines1To9, 0, 4, f.line4aii1, false),
            AMOUNT("io4aiic2", "x 0.062 =", Lines1To9, 1, 4, f.line4aii2, true),
            AMOUNT("io5bc1", "4b. Taxable social security tips", Lines1To9, 0, 5, f.line4b1, false),
            AMOUNT("io5bc2", "x 0.124 =", Lines1To9, 1, 5, f.line4b2, true),
            AMOUNT("io5cc1", "4c. Taxable Medicare wages & tips", Lines1To9, 0, 6, f.line4c1, false),
            AMOUNT("io5cc2", "x 0.029 =", Lines1To9, 1, 6, f.line4c2, true),
            AMOUNT("io6b", "4d. Wages subject to Additional Medicare Tax", Lines1To9, 0, 7, f.line4d1, false),
            AMOUNT("io6c", "x 0.009 =", Lines1To9, 1, 7, f.line4d2, true),
            AMOUNT("io5d", "4e. Total social security and Medicare taxes", Lines1To9, 0, 8, f.line4e, true),
            AMOUNT("io6d", "5. Total taxes before adjustments", Lines1To9, 0, 9, f.line5, true),
            AMOUNT("io7a", "6. Current year's adjustments", Lines1To9, 0, 10, f.line6, false),
            AMOUNT("io8", "7. Total taxes after adjustments", Lines1To9, 0, 11, f.line7, true),
            AMOUNT("io9", "8a. Small business payroll tax credit", Lines1To9, 1, 8, f.line8a, false),
            AMOUNT("io10", "8b. Sick/family leave credit before 4/1/21", Lines1To9, 1, 9, f.line8b, false),
            AMOUNT("io8c", "8c. * Sick/family leave credit after 3/31/21", Lines1To9, 1, 10, f.line8c, false),
            AMOUNT("io8d", "8d. * COBRA premium assistance", Lines1To9, 1, 11, f.line8d, false),
            AMOUNT("io11a", "8e. Employee retention credit", Lines1To9, 1, 12, f.line8e, false),
            AMOUNT("io11b", "8f. Number of individuals (COBRA)", Lines1To9, 1, 13, f.line8f, false),
            AMOUNT("io8g", "8g. Total nonrefundable credits", Lines1To9, 0, 12, f.line8g, true),
            AMOUNT("io12", "9. Total taxes after adjustments and credits", Lines1To9, 0, 13, f.line9, true),
            AMOUNT("io11", "10a. Total deposits for this year", Lines10To12, 0, 0, f.line10a, false),
            AMOUNT("io10d", "10d. * Refundable sick/family leave credit", Lines10To12, 0, 1, f.line10d, false),
            AMOUNT("io10e", "10e. * Refundable employee retention credit", Lines10To12, 0, 2, f.line10e, false),
            AMOUNT("io11d", "10f. Refundable credit after 3/31/21", Lines10To12, 0, 3, f.line10f, false),
            AMOUNT("io10g", "10g. * Refundable COBRA credit", Lines10To12, 0, 4, f.line10g, false),
            AMOUNT("io10h", "10h. * Total deposits and refundable credits", Lines10To12, 0, 5, f.line10h, true),
            AMOUNT("io10i", "10i. * Advances from Form 7200", Lines10To12, 0, 6, f.line10i, false),
            AMOUNT("io10j", "10j. * Line 10h minus line 10i", Lines10To12, 0, 7, f.line10j, true),
            AMOUNT("io13", "11. Balance due", Lines10To12, 0, 8, f.line11, true),
            AMOUNT("io14new", "12. Overpayment", Lines10To12, 0, 9, f.line12, true),
            CHECK("cbApply", "Apply to next return", Lines10To12, 1, 9, f.applyToNext),
            CHECK("cbRefund", "Send a refund", Lines10To12, 1, 10, f.refund),
            TEXT("io14", "State of deposits", Lines10To12, 0, 11, f.depositState, 2),
        };
        for (int m = 0; m < 12; ++m) {
            // The macro serves as a template for an amount field. The empty name and caption and
            // the row are placeholders, replaced on the lines below.
            F field = AMOUNT("", "", Part2, 0, 0, f.months[0], false);
            field.name = QStringLiteral("io15m") + QChar(u'a' + m);
            field.caption = QString::fromLatin1(kMonthNames[m]);
            field.row = 2 + m;
            // Without this, all twelve fields would read and write months[0], the member named in
            // the template. m is captured by value because the function is called long after the
            // loop has ended.
            field.amount = [m](Form944& f) -> Money& { return f.months[static_cast<size_t>(m)]; };
            v.push_back(field);
        }
        const std::vector<F> rest = {
            AMOUNT("io15tot", "13m. Total liability for year", Part2, 0, 14, f.line13m, true),
            CHECK("cbFuture", "14. If your business has closed or you stopped paying wages", Parts3To5, 0, 0, f.businessClosed),
            DATE("ioFutureDate", "Final date you paid wages", Parts3To5, 0, 1, f.finalWageDate),
        };
        v.insert(v.end(), rest.begin(), rest.end());
        // Starts at row 2 because cbFuture and ioFutureDate take rows 0 and 1 of this tab. The
        // voucher fields below begin at row 12.
        returns::appendDesigneeAndSigner(v, Parts3To5, 2,
                                         QStringLiteral("Part 4: Allow a designee to discuss this return"),
                                         QStringLiteral("cbSigY"), QStringLiteral("Part 5: Sign here"));
        // Street, city and state are members of the preparer here, so copying parties keeps the
        // whole address, with no separate text to carry over as on Form 943.
        const std::vector<F> preparer = {
            CHECK("cbPV", "Print the payment voucher", Parts3To5, 0, 12, f.printVoucher),
            AMOUNT("ioPVamt", "Voucher amount", Parts3To5, 0, 13, f.voucherAmount, true),
            CHECK("cbPPYN", "Paid preparer use only", Parts3To5, 1, 0, f.parties.preparer.on),
            TEXT("ioPPName", "Preparer's name", Parts3To5, 1, 1, f.parties.preparer.name, 30),
            TEXT("ioFirm", "Firm's name", Parts3To5, 1, 2, f.parties.preparer.firmName, 40),
            TEXT("ioFirmSt", "Address", Parts3To5, 1, 3, f.parties.preparer.street, 30),
            TEXT("ioFirmCity", "City", Parts3To5, 1, 4, f.parties.preparer.city, 30),
            TEXT("ioFirmState", "State", Parts3To5, 1, 5, f.parties.preparer.state, 2),
            TEXT("iofirmzip", "ZIP code", Parts3To5, 1, 6, f.parties.preparer.zip, 9),
            DATE("iofirmDate", "Date", Parts3To5, 1, 7, f.parties.preparer.date),
            PHONE("ioPPPhone", "Phone", Parts3To5, 1, 8, f.parties.preparer.phone),
            TEXT("iofirmein", "EIN", Parts3To5, 1, 9, f.parties.preparer.ein, 9),
            TEXT("ioppssn", "Preparer's PTIN or SSN", Parts3To5, 1, 10, f.parties.preparer.ssnOrPtin, 9),
            CHECK("cbFirmSelfEmp", "Check if you are self-employed", Parts3To5, 1, 11, f.parties.preparer.selfEmployed),
        };
        v.insert(v.end(), preparer.begin(), preparer.end());
        return v;
    }();
    return t;
}

const QString kProcess = QStringLiteral("Process Federal Form 944");
const QString kPrepare = QStringLiteral("  Prepare/Print Federal Form 944 ");

// Gathers the rules for this form in one place for two callers: save uses the designee part for
// its check, and cmdQuitClick passes the whole set to exitWantsSave, along with the question to
// ask.
CopyRules rules944() {
    CopyRules r;
    r.formCaption = kPrepare;
    r.designee = {true, true, false};
    r.saveChangesQuestion = {QStringLiteral(" Save changes? "), kPrepare, MsgStyle::YesNoCancel + MsgStyle::Question};
    return r;
}

}  // namespace

// Builds the frame, then the table fields on its tabs, then the extra controls, because each step
// needs widgets made by the one before. values is kept as a pointer and read in load, so it must
// live until then.
Print944Window::Print944Window(FederalReturnValues* values, QWidget* parent)
    : ui::Window(QStringLiteral("PRINT944"), parent), values_(values) {
    setTwipsSize(12000, 8400);
    build(returnFrameControls(QStringLiteral("tabs944"), {{QStringLiteral("cmdPrint"), QStringLiteral("Print 944")}}));
    tabs_ = control<QTabWidget>(QStringLiteral("tabs944"));
    buildFields(this, tabs_,
                {QStringLiteral("Part 1: lines 1 - 9"), QStringLiteral("Part 1: lines 10 - 12"), QStringLiteral("Part 2"),
                 QStringLiteral("Parts 3 - 5")},
                fields());
    ui::Controls extra;
    // cb15a, cb15b and lblMismatch aren't in the field table, so fillFields and readFields pass
    // them by. show944 sets them from the form, and a click on cb15a is handled by cb15aClick.
    ui::buildControls(tabs_->widget(Part2),
                      {{QStringLiteral("cb15a"), ControlKind::CheckBox,
                        QStringLiteral("13. Line 9 is less than $2,500: don't complete Part 2"), {120, 120, 6000, 285}},
                       {QStringLiteral("cb15b"), ControlKind::CheckBox,
                        QStringLiteral("13. Your deposit schedule and tax liability for this year: monthly summary"),
                        {120, 450, 7000, 285}},
                       {QStringLiteral("lblMismatch"), ControlKind::Label, {}, {7000, 1200, 4600, 285}}},
                      extra);
    ui::buildControls(tabs_->widget(Lines10To12),
                      {{QStringLiteral("lblNotStored"), ControlKind::Label,
                        QStringLiteral("* = Value not stored. Print a hard copy of Form 944 for your files."),
                        {120, 4300, 7000, 285}}},
                      extra);
    for (auto it = extra.all().begin(); it != extra.all().end(); ++it) controls().add(it.key(), it.value());
    control<QLabel>(QStringLiteral("lblMismatch"))->setStyleSheet(QStringLiteral("color: red"));
    lockFrame_ = buildLockFrame(this, 4000, 2500, [this] { unlockClick(); });
    // A designee or preparer set here goes into the copy at once.
    addPrepButtons(this, tabs_->widget(Parts3To5), 5300, 120 + 2 * 330, 10500, 120 + 0 * 330, [this] {
        // Replaces only the designee and preparer, so the signer's entries are kept. The change is
        // in memory until save, and heading_ must have been set by load.
        const ReturnParties fresh = startingParties(programValues(), *heading_);
        form_.parties.designee = fresh.designee;
        form_.parties.preparer = fresh.preparer;
        show944();
    });

    const auto on = [this](const char* name, void (Print944Window::*handler)()) {
        connect(control<QPushButton>(QString::fromLatin1(name)), &QPushButton::clicked, this, handler);
    };
    on("cmdExtract", &Print944Window::cmdExtractClick);
    on("cmdSave", &Print944Window::cmdSaveClick);
    on("cmdPrint", &Print944Window::cmdPrintClick);
    on("cmdQuit", &Print944Window::cmdQuitClick);
    setEscapeButton(control<QPushButton>(QStringLiteral("cmdQuit")));
    // Uses clicked, which Qt sends for the user's clicks but not when code sets the box. show944
    // can therefore tick or clear cb15a without starting cb15aClick again.
    connect(control<QCheckBox>(QStringLiteral("cb15a")), &QCheckBox::clicked, this, &Print944Window::cb15aClick);
    std::vector<QString> names;
    for (const F& f : fields()) names.push_back(f.name);
    onFieldsEdited(this, names, [this] { fieldsEdited(); });
}

void Print944Window::setStatus(const QString& s) { control<QLabel>(QStringLiteral("lblStatus"))->setText(s); }

// Opens the copy for the employer and year end in values_. Each failure path closes the window and
// returns, so the heading text, the atOpening_ snapshot and the display are made only from a form
// that was really opened.
void Print944Window::load() {
    setCaptionFromTitle();
    const int employer = values_->employerKey.trimmed().toInt();
    // The period is a date here, the year end, not just a year. Text that can't be parsed becomes
    // a null QDate, which is passed on to openForm944.
    const auto yearEnd = parseDateText(values_->period.trimmed());
    try {
        data::Database db = data::Database::open(annualDatabaseFile());
        if (!readPrepValues(this, db)) {
            closeWindow();
            return;
        }
        Opened944 o = openForm944(db, programValues(), employer, yearEnd.value_or(QDate()), false);
        // Notices come first, whether or not a refusal follows them.
        for (const MessageText& m : o.notices) ui::message(m, this);
        if (o.refusal) {
            ui::message(*o.refusal, this);
            closeWindow();
            return;
        }
        heading_ = o.heading;
        form_ = *o.form;
        // Depends on the exact status text. If openForm944 used other wording, isNew_ would be
        // false and the new copy wouldn't be written below.
        isNew_ = o.status == QLatin1String("New copy");
        setStatus(o.status);
        // A new copy is written at once unless its rows belong to a fourth-quarter 941 too.
        if (isNew_ && !sharedRowWarning944(db, employer, form_.yearEnd)) saveForm944(db, form_);
    } catch (const data::DbError& e) {
        ui::message(e.userText(), QStringLiteral("Print Federal Form 944"), MsgStyle::Stop, this);
        closeWindow();
        return;
    }
    control<QLabel>(QStringLiteral("lblHeading"))
        ->setText(QStringLiteral("Form 944 for %1   EIN %2   %3")
                      .arg(heading_->name, headingIdNumber(heading_->tid, heading_->idt), formatShortDate(form_.yearEnd)));
    // Taken once form_ is complete and before the user can edit, as the starting point for the
    // change check in cmdQuitClick.
    atOpening_ = form944Json(form_).toJson(false);
    show944();
    showLocked();
}

// Copies form_ to the screen and then sets which controls are open, all from the form's own
// values. As nothing is read from the screen, it can be called again after any change.
void Print944Window::show944() {
    fillFields(this, fields(), form_);
    showCheck(this, QStringLiteral("cbLocked"), form_.locked);
    showCheck(this, QStringLiteral("cb15a"), form_.line13a);
    showCheck(this, QStringLiteral("cb15b"), form_.line13b);
    // With line13a set, cb15b is greyed. The month fields follow line13b alone: with 13a on and
    // 13b off all twelve are closed, and after cb15aClick switches the two they open.
    control<QCheckBox>(QStringLiteral("cb15b"))->setEnabled(!form_.line13a);
    // Builds the names in the same way as fields(), io15ma to io15ml. The result of find is used
    // without a test, so the two places must be changed together.
    for (int m = 0; m < 12; ++m) controls().find(QStringLiteral("io15m") + QChar(u'a' + m))->setEnabled(form_.line13b);
    for (const char* n : {"io5ac1", "io4aic1", "io4aiic1", "io5bc1", "io5cc1", "io6b"})
        controls().find(QString::fromLatin1(n))->setEnabled(!form_.line3);
    const bool overpaid = !form_.line12.isZero();
    control<QCheckBox>(QStringLiteral("cbApply"))->setEnabled(overpaid);
    control<QCheckBox>(QStringLiteral("cbRefund"))->setEnabled(overpaid);
    control<QCheckBox>(QStringLiteral("cbPV"))->setEnabled(!overpaid);
    // The empty text removes an earlier warning as soon as the months agree again.
    control<QLabel>(QStringLiteral("lblMismatch"))->setText(monthsMismatch(form_) ? monthsMismatchLabel() : QString());
}

void Print944Window::showLocked() { showLockedCopy(this, tabs_, lockFrame_, form_.locked); }

// Reads the controls, works out the dependent lines and shows the result. Unreadable text brings a
// warning but doesn't stop the round, and the display then goes back to the value in form_.
void Print944Window::fieldsEdited() {
    QString bad;
    if (!readFields(this, fields(), form_, &bad))
        ui::message(bad + QStringLiteral(" is not an amount"), QStringLiteral("Print Federal Form 944"), MsgStyle::Warning, this);
    derive944(form_);
    show944();
}

void Print944Window::cb15aClick(bool ticked) {
    if (ticked) {
        form_.line13a = true;
        form_.line13b = false;
    } else if (form_.line9 < Money::fromDollars(2500)) {
        ui::message(QStringLiteral("Line 9 is less than $2500. "), kProcess, MsgStyle::Information, this);
    } else {
        form_.line13a = false;
        form_.line13b = true;
    }
    // Needed on the refused path too: Qt has already cleared the box by then, and this puts it
    // back to match line13a.
    show944();
}

// Replaces the figures in memory with a new extraction and writes nothing. Unless the answer is
// Yes, or if there is a refusal, form_ stays as it was.
void Print944Window::cmdExtractClick() {
    const MessageText question{QStringLiteral(" Tax liability for this employer will be recalculated from the pay records on "
                                              "file. Any adjustments you may have made will be erased. Extract this "
                                              "information from the pay records now? "),
                               QStringLiteral(" Process Federal Form 944 "), MsgStyle::YesNo + MsgStyle::Question};
    if (ui::message(question, this) != MsgResult::Yes) {
        ui::message(QStringLiteral(" Reset cancelled "), QStringLiteral(" Process Federal Form 944 "), MsgStyle::Ok, this);
        return;
    }
    ui::BusyPointer busy;
    try {
        data::Database db = data::Database::open(annualDatabaseFile());
        Extraction944 x = extractForm944(db, form_.employer, form_.yearEnd, heading_->type);
        for (const MessageText& m : x.notices) ui::message(m, this);
        if (x.refusal) {
            ui::message(*x.refusal, this);
            return;
        }
        // The parties and the deposit state are taken over from the old form, and this must happen
        // before it is overwritten. Adjustments aren't kept, as the question warns.
        x.form->parties = form_.parties;
        x.form->depositState = form_.depositState;
        form_ = *x.form;
    } catch (const data::DbError& e) {
        ui::message(e.userText(), QStringLiteral("Print Federal Form 944"), MsgStyle::Stop, this);
        return;
    }
    // The extracted figures aren't stored yet. The flag tells exitWantsSave so when the window is
    // closed, and only a successful save clears it.
    isNew_ = true;
    show944();
    setStatus(QStringLiteral("New copy"));
}

// Returns true only after the copy has been written. A designee problem, a declined warning, a
// locked copy or a database error gives false and leaves atOpening_ and isNew_ alone, so the form
// still counts as unsaved.
bool Print944Window::save() {
    // Read before fieldsEdited, because show944 sets cbLocked back to form_.locked and the user's
    // tick would be lost.
    const bool lock = form_.locked || control<QCheckBox>(QStringLiteral("cbLocked"))->isChecked();
    if (!form_.locked) fieldsEdited();
    const Designee& d = form_.parties.designee;
    // Checked after the edits have been read, so it sees the latest entries, and before the
    // database is opened.
    if (auto problem = designeeProblem(rules944().designee, QStringLiteral("Print Federal Form 944"),
                                       {d.on, d.name, d.pin, d.phone})) {
        ui::message(*problem, this);
        return false;
    }
    try {
        data::Database db = data::Database::open(annualDatabaseFile());
        // The shared-row question is settled once per window. The flag is set after a Yes or when
        // there is no warning; after any other answer it stays false and the next save asks again.
        if (!sharedRowAsked_) {
            if (auto warning = sharedRowWarning944(db, form_.employer, form_.yearEnd)) {
                if (ui::message(*warning, this) != MsgResult::Yes) return false;
            }
            sharedRowAsked_ = true;
        }
        // The lock goes into a separate copy first. If the box is ticked and saveForm944 returns
        // false, form_.locked is still false and the window stays open for editing; form_ takes
        // the new state only after the write.
        Form944 toSave = form_;
        toSave.locked = lock;
        if (!saveForm944(db, toSave)) {
            ui::message(QStringLiteral("This copy is locked as filed and was not changed."), kProcess, MsgStyle::Warning, this);
            return false;
        }
        form_ = toSave;
    } catch (const data::DbError& e) {
        ui::message(e.userText(), QStringLiteral("Print Federal Form 944"), MsgStyle::Stop, this);
        return false;
    }
    // Taken after form_ has the saved state, lock included, so quitting straight after a save
    // finds no change.
    atOpening_ = form944Json(form_).toJson(false);
    isNew_ = false;
    setStatus(QStringLiteral("Form Saved"));
    showLocked();
    return true;
}

void Print944Window::cmdSaveClick() { save(); }

// Unlocks the stored copy first; on a database error form_ stays locked and so does the display.
void Print944Window::unlockClick() {
    try {
        data::Database db = data::Database::open(annualDatabaseFile());
        unlockForm944(db, form_.employer, form_.yearEnd);
    } catch (const data::DbError& e) {
        ui::message(e.userText(), QStringLiteral("Print Federal Form 944"), MsgStyle::Stop, this);
        return;
    }
    form_.locked = false;
    showCheck(this, QStringLiteral("cbLocked"), false);
    // Moves the starting point along with the lock state, so that unlocking by itself isn't taken
    // for an edit when the window is closed.
    atOpening_ = form944Json(form_).toJson(false);
    showLocked();
    setStatus(QStringLiteral("Form unlocked"));
}

// Reads pending edits first, so that both the mismatch test and the printed form use the current
// amounts. A mismatch brings a message but doesn't stop the printing.
void Print944Window::cmdPrintClick() {
    if (!form_.locked) fieldsEdited();
    if (monthsMismatch(form_)) ui::message(monthsMismatchPrintMessage(), this);
    ui::BusyPointer busy;
    showAnnualDocument(composeForm944(form_, *heading_), this);
}

// Brings form_ up to date before comparing, so an edit made just before closing is noticed too. A
// locked copy isn't read again.
void Print944Window::cmdQuitClick() {
    if (!form_.locked) fieldsEdited();
    // Both sides come from the same JSON conversion, so a plain comparison covers every value that
    // form944Json writes, without a list of fields here.
    const bool changed = form944Json(form_).toJson(false) != atOpening_;
    if (exitWantsSave(this, rules944(), isNew_, changed)) save();
    closeWindow();
}

// The name and the values type registered here are the ones the window is opened with, so this
// must run before the first opening.
void registerPrint944Window() { ui::registerWindowClass<Print944Window, FederalReturnValues>(QStringLiteral("PRINT944")); }

}  // namespace ovaft::returns
