/*
 * Runs the Form 943 window around one table of field descriptions and a single Form943 held in
 * memory. The table builds the controls, fills them from the form and reads them back, so a row
 * added to it takes part in all three. load opens the copy and its heading; after that an edit is
 * read into the form, the dependent lines are worked out again and the result is shown. Saving,
 * extracting and printing work from that same form, so the controls are never the source for them
 * directly. Extracting and printing also need the heading, so load has to succeed first.
 */
#include "returns/federal/print943.h"

#include "core/programvalues.h"
#include "returns/common/prepframes.h"
#include "returns/federal/annualwindow.h"
#include "returns/federal/form943pages.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace ovaft::returns {

namespace {

using ui::ControlKind;
using F = FormField<Form943>;

// These fix the form type, so a table row gives just the control name, caption, tab, column, row
// and the member, written through f. The last argument of AMOUNT is true on worked-out lines such
// as 3, 9 and 11, and false on lines that are typed in, such as 2 and 8.
#define AMOUNT(...) FORM_AMOUNT(Form943, __VA_ARGS__)
#define CHECK(...) FORM_CHECK(Form943, __VA_ARGS__)
#define TEXT(...) FORM_TEXT(Form943, __VA_ARGS__)
#define PHONE(...) FORM_PHONE(Form943, __VA_ARGS__)
#define DATE(...) FORM_DATE(Form943, __VA_ARGS__)
#define COUNT(...) FORM_COUNT(Form943, __VA_ARGS__)

// The values are also tab indexes: Lines1To13 is 0 and Parts3To6 is 3. They must stay in the order
// of the tab captions given to buildFields, because the constructor calls tabs_->widget() with
// them.
enum Page { Lines1To13, Lines14To16, Part2, Parts3To6 };

// The table is built on the first call and kept for the life of the program; later calls return
// the same vector. Its rows describe members rather than hold values, so every window of this
// class can share it.
const std::vector<F>& fields() {
    static const std::vector<F> t = [] {
        std::vector<F> v = {
            CHECK("cbFuture", "If you do not have to file returns in the future, check here", Lines1To13, 1, 0, f.finalReturn),
            COUNT("ioNumEmployees", "1. Agricultural employees (pay period incl. March 12)", Lines1To13, 0, 0, f.line1),
            AMOUNT("io2", "2. Wages subject to social security tax", Lines1To13, 0, 1, f.line2, false),
            AMOUNT("io3", "3. Social security tax (line 2 x 12.4% (0.124))", Lines1To13, 0, 2, f.line3, true),
            AMOUNT("io2a", "2a. Qualified sick leave wages", Lines1To13, 0, 3, f.line2a, false),
            AMOUNT("io3a", "3a. Line 2a x 6.2% (0.062)", Lines1To13, 0, 4, f.line3a, true),
            AMOUNT("io2b", "2b. Qualified family leave wages", Lines1To13, 0, 5, f.line2b, false),
            AMOUNT("io3b", "3b. Line 2b x 6.2% (0.062)", Lines1To13, 0, 6, f.line3b, true),
            AMOUNT("io4", "4. Wages subject to Medicare tax", Lines1To13, 0, 7, f.line4, false),
            AMOUNT("io5", "5. Medicare tax (line 4 x 2.9% (0.029))", Lines1To13, 0, 8, f.line5, true),
            AMOUNT("io6a", "6. Wages subject to Additional Medicare Tax", Lines1To13, 0, 9, f.line6, false),
            AMOUNT("io6b", "7. Additional Medicare Tax (line 6 x 0.9% (0.009))", Lines1To13, 0, 10, f.line7, true),
            AMOUNT("io6", "8. Federal income tax withheld", Lines1To13, 0, 11, f.line8, false),
            AMOUNT("io7", "9. Total taxes before adjustments", Lines1To13, 0, 12, f.line9, true),
            AMOUNT("io8", "10. Current year's adjustments", Lines1To13, 0, 13, f.line10, false),
            AMOUNT("io9", "11. Total taxes after adjustments", Lines1To13, 0, 14, f.line11, true),
            AMOUNT("io11a", "12a. Small business credit", Lines1To13, 1, 1, f.line12a, false),
            AMOUNT("io12b", "12b. Sick/family leave credit", Lines1To13, 1, 2, f.line12b, false),
            AMOUNT("io12c", "12c. Employee retention credit", Lines1To13, 1, 3, f.line12c, false),
            AMOUNT("io12d", "12d. *", Lines1To13, 1, 4, f.line12d, false),
            AMOUNT("io12e", "12e. *", Lines1To13, 1, 5, f.line12e, false),
            TEXT("io11b", "12f. *", Lines1To13, 1, 6, f.line12f, 4),
            AMOUNT("io12g", "12g. Total credits", Lines1To13, 1, 7, f.line12g, true),
            AMOUNT("io12", "13. Total taxes after credits", Lines1To13, 1, 8, f.line13, true),
            AMOUNT("io10", "14a. Total deposits", Lines14To16, 0, 0, f.line14a, false),
            AMOUNT("io14b", "14b. Reserved", Lines14To16, 0, 1, f.line14b, false),
            AMOUNT("io14c", "14c. *", Lines14To16, 0, 2, f.line14c, false),
            AMOUNT("io14d", "14d. * Refundable sick/family leave credit", Lines14To16, 0, 3, f.line14d, false),
            AMOUNT("io14e", "14e. * Refundable employee retention credit", Lines14To16, 0, 4, f.line14e, false),
            AMOUNT("io14f", "14f. *", Lines14To16, 0, 5, f.line14f, false),
            AMOUNT("io14g", "14g. *", Lines14To16, 0, 6, f.line14g, false),
            AMOUNT("io14h", "14h. * Total deposits and refundable credits", Lines14To16, 0, 7, f.line14h, true),
            AMOUNT("io14i", "14i. * Advances from Form 7200", Lines14To16, 0, 8, f.line14i, false),
            AMOUNT("io14j", "14j. * Line 14h minus line 14i", Lines14To16, 0, 9, f.line14j, true),
            AMOUNT("io13", "15. Balance due", Lines14To16, 0, 10, f.line15, true),
            AMOUNT("io14", "16. Overpayment", Lines14To16, 0, 11, f.line16, true),
            CHECK("btnApplied", "Apply to next return", Lines14To16, 1, 11, f.applied),
            CHECK("btnRefunded", "Send a refund", Lines14To16, 1, 12, f.refunded),
            CHECK("cbSemi", "Semiweekly schedule depositor (Form 943-A)", Part2, 1, 0, f.semiweekly),
            CHECK("cbMonthly", "Monthly schedule depositor (line 17)", Part2, 1, 1, f.monthly),
            AMOUNT("ioM01", "A. January", Part2, 0, 0, f.months[0], false),
            AMOUNT("ioM02", "B. February", Part2, 0, 1, f.months[1], false),
            AMOUNT("ioM03", "C. March", Part2, 0, 2, f.months[2], false),
            AMOUNT("ioM04", "D. April", Part2, 0, 3, f.months[3], false),
            AMOUNT("ioM05", "E. May", Part2, 0, 4, f.months[4], false),
            AMOUNT("ioM06", "F. June", Part2, 0, 5, f.months[5], false),
            AMOUNT("ioM07", "G. July", Part2, 0, 6, f.months[6], false),
            AMOUNT("ioM08", "H. August", Part2, 0, 7, f.months[7], false),
            AMOUNT("ioM09", "I. September", Part2, 0, 8, f.months[8], false),
            AMOUNT("ioM10", "J. October", Part2, 0, 9, f.months[9], false),
            AMOUNT("ioM11", "K. November", Part2, 0, 10, f.months[10], false),
            AMOUNT("ioM12", "L. December", Part2, 0, 11, f.months[11], false),
            AMOUNT("ioM13", "M. Total liability for year", Part2, 0, 12, f.monthsTotal, true),
        };
        // The 0 is the first row of this block on the tab. The voucher fields that follow start at
        // row 10, which leaves rows 0 to 9 for the designee and signer.
        returns::appendDesigneeAndSigner(v, Parts3To6, 0,
                                         QStringLiteral("Part 4: Allow a designee to discuss this return"),
                                         QStringLiteral("cbSigYN"), QStringLiteral("Part 5: Sign here"));
        // A second list, so that these rows come after the designee and signer in the table. The
        // preparer's address is one text in preparerAddress, outside parties, and so has to be
        // carried over separately when the form is extracted again.
        const std::vector<F> rest = {
            CHECK("cbPV", "Print the payment voucher", Parts3To6, 0, 10, f.printVoucher),
            AMOUNT("ioPVamt", "Voucher amount", Parts3To6, 0, 11, f.voucherAmount, false),
            CHECK("cbPPYN", "Part 6: Paid preparer use only", Parts3To6, 1, 0, f.parties.preparer.on),
            TEXT("ioPPFirmName", "Firm's name", Parts3To6, 1, 1, f.parties.preparer.firmName, 40),
            TEXT("ioPPName", "Preparer's name", Parts3To6, 1, 2, f.parties.preparer.name, 30),
            TEXT("ioPPAddress", "Address", Parts3To6, 1, 3, f.preparerAddress, 52),
            TEXT("ioPPfirmzip", "ZIP code", Parts3To6, 1, 4, f.parties.preparer.zip, 9),
            DATE("ioPPFirmDate", "Date", Parts3To6, 1, 5, f.parties.preparer.date),
            PHONE("ioPPPhone", "Phone", Parts3To6, 1, 6, f.parties.preparer.phone),
            TEXT("ioPPFirmein", "EIN", Parts3To6, 1, 7, f.parties.preparer.ein, 9),
            TEXT("ioppssn", "Preparer's PTIN or SSN", Parts3To6, 1, 8, f.parties.preparer.ssnOrPtin, 9),
            CHECK("cbFirmSelfEmp", "Check if you are self-employed", Parts3To6, 1, 9, f.parties.preparer.selfEmployed),
        };
        v.insert(v.end(), rest.begin(), rest.end());
        return v;
    }();
    return t;
}

const QString kProcess = QStringLiteral(" Process Federal Form 943 ");

}  // namespace

// The order of the steps matters: build creates the tab widget, buildFields needs its pointer, and
// the extra labels need the finished tab pages. values is kept as a plain pointer and read in
// load, so it must still exist then. No form data is touched here.
Print943Window::Print943Window(FederalReturnValues* values, QWidget* parent)
    : ui::Window(QStringLiteral("PRINT943"), parent), values_(values) {
    setTwipsSize(12000, 8400);
    build(returnFrameControls(QStringLiteral("tabs943"), {{QStringLiteral("cmdPrint"), QStringLiteral("Print 943")}, {QStringLiteral("cmdPrintPV"), QStringLiteral("Print Payment Voucher"), 2000}}));
    tabs_ = control<QTabWidget>(QStringLiteral("tabs943"));
    buildFields(this, tabs_,
                {QStringLiteral("Part 1: lines 1 - 13"), QStringLiteral("Part 1: lines 14 - 16"),
                 QStringLiteral("Part 2: Deposit schedule"), QStringLiteral("Parts 3 - 6")},
                fields());
    // buildControls puts its results in this separate collection, so labels made on two tabs can
    // be gathered before they join the window's own controls.
    ui::Controls extra;
    ui::buildControls(tabs_->widget(Lines14To16),
                      {{QStringLiteral("lblNotSaved"), ControlKind::Label,
                        QStringLiteral("* = Data not saved. Print hard copy for your files."), {120, 4300, 6000, 285}}},
                      extra);
    ui::buildControls(tabs_->widget(Part2),
                      {{QStringLiteral("lblNote"), ControlKind::Label,
                        QStringLiteral("If line 11 is less then $2,500 do not complete line 17 or Form 943-A."),
                        {7000, 900, 4600, 600}}},
                      extra);
    // The labels must be merged before the next line, which finds lblNote by name among the
    // window's controls.
    for (auto it = extra.all().begin(); it != extra.all().end(); ++it) controls().add(it.key(), it.value());
    control<QLabel>(QStringLiteral("lblNote"))->setWordWrap(true);
    lockFrame_ = buildLockFrame(this, 4000, 2500, [this] { unlockClick(); });
    // A designee or preparer set here goes into the copy at once.
    addPrepButtons(this, tabs_->widget(Parts3To6), 5300, 120 + 0 * 330, 10500, 120 + 0 * 330, [this] {
        // Takes only the designee and preparer from the fresh parties, so what was entered for the
        // signer stays. It changes form_ and the display but writes nothing to the database.
        // heading_ is used without a test, so this relies on load having set it.
        const ReturnParties fresh = startingParties(programValues(), *heading_);
        form_.parties.designee = fresh.designee;
        form_.parties.preparer = fresh.preparer;
        show943();
    });

    // Looks up a button by name and ties its click to a member function. The names must match
    // those made by returnFrameControls, including the two print buttons passed to it above.
    const auto on = [this](const char* name, void (Print943Window::*handler)()) {
        connect(control<QPushButton>(QString::fromLatin1(name)), &QPushButton::clicked, this, handler);
    };
    on("cmdExtract", &Print943Window::cmdExtractClick);
    on("cmdSave", &Print943Window::cmdSaveClick);
    on("cmdPrint", &Print943Window::cmdPrintClick);
    on("cmdPrintPV", &Print943Window::cmdPrintPVClick);
    on("cmdQuit", &Print943Window::cmdQuitClick);
    setEscapeButton(control<QPushButton>(QStringLiteral("cmdQuit")));
    // Every table field reports its edits to fieldsEdited. cbLocked isn't in the table, so ticking
    // it changes nothing until cmdSaveClick reads it.
    std::vector<QString> names;
    for (const F& f : fields()) names.push_back(f.name);
    onFieldsEdited(this, names, [this] { fieldsEdited(); });
    // The apply and refund boxes exclude each other.
    connect(control<QCheckBox>(QStringLiteral("btnApplied")), &QCheckBox::toggled, this, [this](bool on) {
        // Only a tick is acted on. Clearing the other box therefore can't come back and clear this
        // one, and both boxes may be off together.
        if (on) showCheck(this, QStringLiteral("btnRefunded"), false);
    });
    connect(control<QCheckBox>(QStringLiteral("btnRefunded")), &QCheckBox::toggled, this, [this](bool on) {
        if (on) showCheck(this, QStringLiteral("btnApplied"), false);
    });
}

void Print943Window::setStatus(const QString& s) { control<QLabel>(QStringLiteral("lblStatus"))->setText(s); }

// Opens the copy for the employer and year in values_. A refusal, a database error or a false from
// readPrepValues closes the window and returns before anything is shown, so the code after the try
// block can count on heading_ and form_ being set.
void Print943Window::load() {
    setCaptionFromTitle();
    // toInt gives 0 for empty or non-numeric text, and that 0 goes on to openForm943 like any
    // other key.
    const int employer = values_->employerKey.trimmed().toInt();
    // The period is the year as text here, whereas the Form 944 window takes a date from the same
    // member. A blank period falls back to the program's tax year.
    QString year = values_->period.trimmed();
    if (year.isEmpty()) year = programValues().taxYear.trimmed();
    try {
        data::Database db = data::Database::open(annualDatabaseFile());
        if (!readPrepValues(this, db)) {
            closeWindow();
            return;
        }
        Opened943 o = openForm943(db, programValues(), employer, year, true);
        // The notices are shown before the refusal, so the user reads them in order and the
        // refusal last. heading_ and form_ are not touched on this path.
        if (o.refusal) {
            for (const MessageText& m : o.notices) ui::message(m, this);
            ui::message(*o.refusal, this);
            closeWindow();
            return;
        }
        for (const MessageText& m : o.notices) ui::message(m, this);
        // Both are dereferenced or used later without a test, so openForm943 has to supply a
        // heading and a form whenever it gives no refusal.
        heading_ = o.heading;
        form_ = *o.form;
        setStatus(o.status);
    } catch (const data::DbError& e) {
        ui::message(e.userText(), QStringLiteral("Print Federal Form 943"), MsgStyle::Stop, this);
        closeWindow();
        return;
    }
    // Passing all three texts in one arg() call replaces the markers in a single pass, so a name
    // that happens to contain %2 is left as it is.
    control<QLabel>(QStringLiteral("lblHeading"))
        ->setText(QStringLiteral("Form 943 for %1   EIN %2   %3")
                      .arg(heading_->name, headingIdNumber(heading_->tid, heading_->idt), form_.year));
    show943();
    showLocked();
}

// Copies form_ to the screen and never the other way. Code that changes form_ has to call this, or
// the next read of the controls would bring the old values back.
void Print943Window::show943() {
    fillFields(this, fields(), form_);
    showCheck(this, QStringLiteral("cbLocked"), form_.locked);
    const bool overpaid = !form_.line16.isZero();
    control<QCheckBox>(QStringLiteral("btnApplied"))->setEnabled(overpaid);
    control<QCheckBox>(QStringLiteral("btnRefunded"))->setEnabled(overpaid);
}

// Kept apart from show943, which ticks cbLocked but doesn't switch the lock display. After a
// change of form_.locked this must be called too.
void Print943Window::showLocked() { showLockedCopy(this, tabs_, lockFrame_, form_.locked); }

// Takes the screen through one full round: read, work out, show. A field that can't be read is
// named in a warning but doesn't stop the round, and show943 then replaces its text with what
// form_ holds.
void Print943Window::fieldsEdited() {
    QString bad;
    if (!readFields(this, fields(), form_, &bad)) {
        ui::message(bad + QStringLiteral(" is not an amount"), QStringLiteral("Print Federal Form 943"), MsgStyle::Warning, this);
    }
    derive943(form_);
    show943();
}

// Replaces the figures with a new extraction and stores them at once, unlike the Form 944 window,
// where they wait for a save. Any answer other than Yes cancels, and a refusal leaves form_ as it
// was.
void Print943Window::cmdExtractClick() {
    if (ui::message(resetQuestion943(), this) != MsgResult::Yes) {
        ui::message(QStringLiteral(" Reset cancelled "), kProcess, MsgStyle::Ok, this);
        return;
    }
    ui::BusyPointer busy;
    try {
        data::Database db = data::Database::open(annualDatabaseFile());
        // The employer and year come from the open copy, not from values_, so the extraction
        // always belongs to the form on screen.
        Extraction943 x = extractForm943(db, form_.employer, form_.year, heading_->type, programValues());
        for (const MessageText& m : x.notices) ui::message(m, this);
        if (x.refusal) {
            ui::message(*x.refusal, this);
            return;
        }
        // The parties and the preparer's address are copied from the old form before it is
        // overwritten on the line after. All other members take the values the extraction gives
        // them.
        x.form->parties = form_.parties;
        x.form->preparerAddress = form_.preparerAddress;
        form_ = *x.form;
        saveForm943(db, form_);
    } catch (const data::DbError& e) {
        ui::message(e.userText(), QStringLiteral("Print Federal Form 943"), MsgStyle::Stop, this);
        return;
    }
    show943();
    setStatus(QStringLiteral("New copy"));
}

void Print943Window::cmdSaveClick() {
    // The tick must be read before fieldsEdited, whose show943 sets cbLocked back to form_.locked.
    // With an unlocked form and a ticked box, lock becomes true, the box is cleared by the
    // redisplay, and form_.locked is then set from lock.
    const bool lock = form_.locked || control<QCheckBox>(QStringLiteral("cbLocked"))->isChecked();
    // A locked copy isn't read from the screen or worked out again, so its figures are saved as
    // they stand. Saving can set the lock but not remove it; that is left to unlockClick.
    if (!form_.locked) fieldsEdited();
    form_.locked = lock;
    try {
        data::Database db = data::Database::open(annualDatabaseFile());
        saveForm943(db, form_);
    } catch (const data::DbError& e) {
        ui::message(e.userText(), QStringLiteral("Print Federal Form 943"), MsgStyle::Stop, this);
        return;
    }
    setStatus(QStringLiteral("Form Saved"));
    showLocked();
}

void Print943Window::unlockClick() {
    try {
        data::Database db = data::Database::open(annualDatabaseFile());
        unlockForm943(db, form_.employer, form_.year);
    } catch (const data::DbError& e) {
        ui::message(e.userText(), QStringLiteral("Print Federal Form 943"), MsgStyle::Stop, this);
        return;
    }
    form_.locked = false;
    showCheck(this, QStringLiteral("cbLocked"), false);
    showLocked();
    setStatus(QStringLiteral("Form unlocked"));
}

// Reads pending edits first, so the printed form matches the screen. A locked copy is printed from
// form_ unchanged, and printing saves nothing.
void Print943Window::cmdPrintClick() {
    if (!form_.locked) fieldsEdited();
    ui::BusyPointer busy;
    showAnnualDocument(composeForm943(form_, *heading_), this);
}

// Follows the same steps as cmdPrintClick but composes just the voucher. The cbPV box isn't
// consulted here.
void Print943Window::cmdPrintPVClick() {
    if (!form_.locked) fieldsEdited();
    ui::BusyPointer busy;
    showAnnualDocument(composeVoucher943(form_, *heading_), this);
}

// Form 943 closes without a change check.
void Print943Window::cmdQuitClick() { closeWindow(); }

// Ties the name to this class and to FederalReturnValues as the type of its values. It has to run
// before a window is opened by that name.
void registerPrint943Window() { ui::registerWindowClass<Print943Window, FederalReturnValues>(QStringLiteral("PRINT943")); }

}  // namespace ovaft::returns
