#include "returns/federal/print940.h"

#include "core/dates.h"
#include "core/programvalues.h"
#include "printing/pagecomposer.h"
#include "returns/common/prepframes.h"
#include "returns/common/returncopy.h"
#include "returns/federal/annualwindow.h"
#include "returns/federal/form940pages.h"
#include "ui/grid.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace ovaft::returns {

namespace {

using ui::ControlKind;
using ui::ControlSpec;
using F = FormField<Form940>;

const QString kCaption = QStringLiteral(" Prepare/Print Federal Form 940 ");

// The values serve as tab indexes, both in the field table and in tabs_->widget(), so their order
// must match pageTitles().
enum Page { Instructions, NameAddress, Part1, Part2, Part3, Part4, Part5, Part67, ScheduleA };

QStringList pageTitles() {
    return {QStringLiteral("Instructions"), QStringLiteral("Name and Address"), QStringLiteral("Part 1"),
            QStringLiteral("Part 2"),       QStringLiteral("Part 3"),           QStringLiteral("Part 4"),
            QStringLiteral("Part 5"),       QStringLiteral("Parts 6 and 7"),    QStringLiteral("Schedule A (Form 940)")};
}

// These wrappers fix the form type. The f in each table row names a member of the form being shown
// or read, so one entry serves both directions.
#define AMOUNT(...) FORM_AMOUNT(Form940, __VA_ARGS__)
#define CHECK(...) FORM_CHECK(Form940, __VA_ARGS__)
#define TEXT(...) FORM_TEXT(Form940, __VA_ARGS__)
#define PHONE(...) FORM_PHONE(Form940, __VA_ARGS__)
#define DATE(...) FORM_DATE(Form940, __VA_ARGS__)

const std::vector<F>& fields() {
    static const std::vector<F> t = [] {
        std::vector<F> v = {
            CHECK("cbQAmend", "a. Amended", NameAddress, 1, 0, f.amended),
            CHECK("cbQB", "b. Successor employer", NameAddress, 1, 1, f.successor),
            CHECK("cbQC", "c. No payments to employees", NameAddress, 1, 2, f.noPayments),
            CHECK("cbQEnd", "d. Final: Business closed or stopped paying wages", NameAddress, 1, 3, f.finalReturn),
            TEXT("io1a", "1a. One state only: its abbreviation", Part1, 0, 0, f.line1a, 2),
            CHECK("cb1b", "1b. Multi-state employer (complete Schedule A)", Part1, 0, 2, f.line1b),
            CHECK("cb2", "2. Wages paid in a credit reduction state", Part1, 0, 3, f.line2),
            AMOUNT("io3", "3. Total payments to all employees", Part2, 0, 0, f.line3, false),
            AMOUNT("io4", "4. Payments exempt from FUTA tax", Part2, 0, 1, f.line4, false),
            CHECK("cb4a", "4a. Fringe benefits", Part2, 1, 1, f.line4Boxes[0]),
            CHECK("cb4b", "4b. Group-term life insurance", Part2, 1, 2, f.line4Boxes[1]),
            CHECK("cb4c", "4c. Retirement/Pension", Part2, 1, 3, f.line4Boxes[2]),
            CHECK("cb4d", "4d. Dependent care", Part2, 1, 4, f.line4Boxes[3]),
            CHECK("cb4e", "4e. Other", Part2, 1, 5, f.line4Boxes[4]),
            AMOUNT("io5", "5. Payments to each employee over $7,000", Part2, 0, 2, f.line5, false),
            AMOUNT("io6", "6. Subtotal (line 4 + line 5)", Part2, 0, 3, f.line6, true),
            AMOUNT("io7", "7. Total taxable FUTA wages (line 3 - line 6)", Part2, 0, 4, f.line7, true),
            AMOUNT("io8", "8. FUTA tax before adjustments (line 7 x .006)", Part2, 0, 5, f.line8, true),
            AMOUNT("io9", "9. ALL FUTA wages excluded (line 7 x .054)", Part3, 0, 2, f.line9, false),
            AMOUNT("io10", "10. SOME FUTA wages excluded (worksheet)", Part3, 0, 3, f.line10, false),
            AMOUNT("io11", "11. Credit reduction (Schedule A total)", Part3, 0, 4, f.line11, true),
            AMOUNT("io12", "12. Total FUTA tax after adjustments", Part4, 0, 0, f.line12, true),
            AMOUNT("io13", "13. FUTA tax deposited for the year", Part4, 0, 1, f.line13, false),
            AMOUNT("io14", "14. Balance due", Part4, 0, 2, f.line14, true),
            AMOUNT("io15", "15. Overpayment", Part4, 0, 3, f.line15, true),
            CHECK("cbapplytonext", "Apply to next return", Part4, 1, 3, f.applyToNext),
            CHECK("cbRefund", "Send a refund", Part4, 1, 4, f.refund),
            AMOUNT("io16a", "16a. 1st quarter (January 1 - March 31)", Part5, 0, 0, f.line16[0], false),
            AMOUNT("io16b", "16b. 2nd quarter (April 1 - June 30)", Part5, 0, 1, f.line16[1], false),
            AMOUNT("io16c", "16c. 3rd quarter (July 1 - September 30)", Part5, 0, 2, f.line16[2], false),
            AMOUNT("io16d", "16d. 4th quarter (October 1 - December 31)", Part5, 0, 3, f.line16[3], false),
            AMOUNT("io17", "17. Total tax liability for the year", Part5, 0, 4, f.line17, true),
        };
        // Adds the designee and signer rows shared with other returns. They go into the left
        // column of the last tab, from row 0.
        returns::appendDesigneeAndSigner(v, Part67, 0,
                                         QStringLiteral("Part 6: Allow a designee to discuss this return"),
                                         QStringLiteral("cbSigYN"), QStringLiteral("Part 7: Sign here"));
        // Kept apart so that these entries follow the shared rows in the table. In the left column
        // the voucher takes rows 10 and 11, below the designee and signer; the preparer has the
        // right column to itself.
        const std::vector<F> rest = {
            CHECK("cbPV", "Print the payment voucher", Part67, 0, 10, f.printVoucher),
            AMOUNT("ioPVamt", "Voucher amount", Part67, 0, 11, f.voucherAmount, false),
            CHECK("cbPPYN", "Paid preparer use only", Part67, 1, 0, f.parties.preparer.on),
            TEXT("ioPPName", "Preparer's name", Part67, 1, 1, f.parties.preparer.name, 30),
            TEXT("ioFirm", "Firm's name", Part67, 1, 2, f.parties.preparer.firmName, 40),
            TEXT("ioFirmSt", "Address", Part67, 1, 3, f.parties.preparer.street, 30),
            TEXT("ioFirmCity", "City", Part67, 1, 4, f.parties.preparer.city, 30),
            TEXT("ioFirmState", "State", Part67, 1, 5, f.parties.preparer.state, 2),
            TEXT("iofirmzip", "ZIP code", Part67, 1, 6, f.parties.preparer.zip, 9),
            DATE("iofirmDate", "Date", Part67, 1, 7, f.parties.preparer.date),
            PHONE("ioPPPhone", "Phone", Part67, 1, 8, f.parties.preparer.phone),
            TEXT("iofirmein", "EIN", Part67, 1, 9, f.parties.preparer.ein, 9),
            TEXT("ioppssn", "Preparer's PTIN or SSN", Part67, 1, 10, f.parties.preparer.ssnOrPtin, 9),
            CHECK("cbFirmSelfEmp", "Check if you are self-employed", Part67, 1, 11, f.parties.preparer.selfEmployed),
        };
        v.insert(v.end(), rest.begin(), rest.end());
        return v;
    }();
    return t;
}

// The slot state fields io1031 .. io1035.
QString slotStateField(int i) { return QStringLiteral("io103%1").arg(i); }
// The worksheet's entered fields (slots, line 2, line 5b).
std::vector<QString> worksheetEntries() {
    // Two single fields and three for each slot, which comes to 17 names with five slots. Computed
    // worksheet fields are left out, as nothing is typed into them.
    std::vector<QString> n{QStringLiteral("io102"), QStringLiteral("io105b")};
    for (int i = 1; i <= kWorksheetSlots; ++i) {
        n.push_back(slotStateField(i));
        n.push_back(QStringLiteral("io103e%1").arg(i));
        n.push_back(QStringLiteral("io103sw%1").arg(i));
    }
    return n;
}

// Used twice: as the label on the first tab and as the message tabChanged shows.
const QString kInstructions = QStringLiteral(
    " The IRS instructions for Form 940 specify when certain fields should be filled in or left empty. On the "
    "displays that follow these instructions are disregared so that you can see the values that are available for "
    "each field. When you print the form, the IRS rules are enforced and fields that are not required are not "
    "printed. For example, the amounts for Part 5, showing your FUTA liability by quarter, always display, but the "
    "values only print if Part 4 line 12 is over $500. ");

// Shared by save(), which takes the designee rules, and cmdQuitClick(), which takes the question
// about unsaved changes.
CopyRules rules940() {
    CopyRules r;
    r.formCaption = kCaption;
    r.designee = {true, true, true};
    r.saveChangesQuestion = {QStringLiteral(" Save changes? "), kCaption, MsgStyle::YesNoCancel + MsgStyle::Question};
    return r;
}

}  // namespace

// Builds in dependent steps: the frame with its tab control first, then the tab pages and fields,
// then the extra controls on those pages, the worksheet frame, and last the connections, which
// look controls up by name. values is kept as a pointer and read again in load(), so it must live
// at least until then.
Print940Window::Print940Window(FederalReturnValues* values, QWidget* parent)
    : ui::Window(QStringLiteral("PRINT940"), parent), values_(values) {
    setTwipsSize(12000, 8400);
    build(returnFrameControls(QStringLiteral("tabs940"), {{QStringLiteral("cmdPrint"), QStringLiteral("Print 940")}, {QStringLiteral("cmdPrintSA"), QStringLiteral("Print Schedule A"), 1700}}));
    tabs_ = control<QTabWidget>(QStringLiteral("tabs940"));
    // Must come before the calls to tabs_->widget() below, which need the pages to exist.
    buildFields(this, tabs_, pageTitles(), fields());

    QWidget* instructions = tabs_->widget(Instructions);
    // Collects the controls placed directly on tab pages, which the window's own build() does not
    // see.
    ui::Controls extra;
    ui::buildControls(instructions, {{QStringLiteral("lblInstructions"), ControlKind::Label, kInstructions, {240, 240, 11000, 2400}}}, extra);
    ui::buildControls(tabs_->widget(NameAddress),
                      {{QStringLiteral("lblNameAddress"), ControlKind::Label, {}, {120, 120, 4800, 2400}}}, extra);
    ui::buildControls(tabs_->widget(Part3),
                      {{QStringLiteral("lblNote1"), ControlKind::Label, {}, {120, 120, 11000, 285}},
                       {QStringLiteral("lblNote2"), ControlKind::Label, {}, {120, 420, 11000, 285}},
                       {QStringLiteral("cmdWorksheet"), ControlKind::Button, QStringLiteral("Show Line 10 Worksheet"),
                        {120, 1800, 2400, 405}}},
                      extra);
    ui::buildControls(tabs_->widget(Part2), {{QStringLiteral("lblPart2"), ControlKind::Label, {}, {120, 2300, 9000, 285}}}, extra);
    ui::buildControls(tabs_->widget(Part4), {{QStringLiteral("lblPart4"), ControlKind::Label, {}, {120, 2300, 9000, 285}}}, extra);
    ui::buildControls(tabs_->widget(Part5),
                      {{QStringLiteral("lblMismatch"), ControlKind::Label, {}, {120, 1900, 8000, 285}}}, extra);
    ui::buildControls(tabs_->widget(ScheduleA), {{QStringLiteral("sfSA"), ControlKind::Grid, {}, {120, 120, 11400, 6200}}},
                      extra);
    // Registers them with the window; without this the control lookups by name that follow, and
    // those in show940() and load(), would not find them.
    for (auto it = extra.all().begin(); it != extra.all().end(); ++it) controls().add(it.key(), it.value());
    control<QLabel>(QStringLiteral("lblInstructions"))->setWordWrap(true);
    control<QLabel>(QStringLiteral("lblMismatch"))->setStyleSheet(QStringLiteral("color: red"));

    // The worksheet frame over the tabs.
    const QString fr = QStringLiteral("fraWorksheet");
    // The group comes first in the list and every other entry names it as parent, so hiding or
    // showing the group does the same for the whole worksheet.
    std::vector<ControlSpec> ws{{fr, ControlKind::Group, QStringLiteral("Worksheet - Line 10"), {300, 600, 11400, 6700}}};
    ws[0].visible = false;
    // Adds a caption and an amount field on one line. Results are passed as not enabled; only
    // io102 and io105b among these rows accept typing.
    const auto row = [&](const QString& name, const QString& caption, int top, bool enabled) {
        ws.push_back({QStringLiteral("lbl_") + name, ControlKind::Label, caption, {180, top + 30, 6200, 285}, fr});
        ControlSpec e{name, ControlKind::Edit, {}, {6500, top, 1700, 285}, fr};
        e.mask = ui::DisplayMask::money(14, 2);
        e.enabled = enabled;
        e.align = ui::Align::Right;
        ws.push_back(e);
    };
    row(QStringLiteral("io100"), QStringLiteral("Form 940, line 7 (taxable FUTA wages)"), 300, false);
    row(QStringLiteral("io101"), QStringLiteral("1. Maximum allowable credit (line 7 x .054 = line 1)"), 630, false);
    row(QStringLiteral("io102"), QStringLiteral("2. Credit for timely state unemployment tax payments"), 960, true);
    ws.push_back({QStringLiteral("lblSlots"), ControlKind::Label,
                  QStringLiteral("3. State        Experience rate     Taxable state unemployment wages    Computation rate    Additional credit"),
                  {180, 1320, 11000, 285}, fr});
    // Slots are numbered from 1, at steps of 330 below the heading: the first sits at 1650 and a
    // fifth at 2970, which leaves room before the total at 3400. State, rate and wages can be
    // typed in, while the computed rate and credit are plain labels.
    for (int i = 1; i <= kWorksheetSlots; ++i) {
        const int top = 1320 + i * 330;
        ControlSpec st{slotStateField(i), ControlKind::Edit, {}, {180, top, 600, 285}, fr};
        st.mask = ui::DisplayMask::text(2);
        ControlSpec rt{QStringLiteral("io103e%1").arg(i), ControlKind::Edit, {}, {1200, top, 1200, 285}, fr};
        rt.mask = ui::DisplayMask::rate(8, 5);
        ControlSpec wg{QStringLiteral("io103sw%1").arg(i), ControlKind::Edit, {}, {3200, top, 1800, 285}, fr};
        wg.mask = ui::DisplayMask::money(14, 2);
        ControlSpec cr{QStringLiteral("lblRate%1").arg(i), ControlKind::Label, {}, {6000, top + 30, 1200, 285}, fr};
        ControlSpec cd{QStringLiteral("lblCredit%1").arg(i), ControlKind::Label, {}, {8000, top + 30, 1800, 285}, fr};
        ws.insert(ws.end(), {st, rt, wg, cr, cd});
    }
    row(QStringLiteral("io103"), QStringLiteral("3. Total additional credit"), 3400, false);
    row(QStringLiteral("io104"), QStringLiteral("4. Total credit (line 2 + line 3 = line 4)"), 3730, false);
    row(QStringLiteral("io105a"), QStringLiteral("5a. Line 1 - line 4"), 4060, false);
    row(QStringLiteral("io105b"), QStringLiteral("5b. State unemployment tax paid late"), 4390, true);
    row(QStringLiteral("io105c"), QStringLiteral("5c. The smaller of line 5a and line 5b"), 4720, false);
    row(QStringLiteral("io105d"), QStringLiteral("5d. Line 5c x .90"), 5050, false);
    row(QStringLiteral("io106"), QStringLiteral("6. Total allowable credit (line 4 + line 5d = line 6)"), 5380, false);
    row(QStringLiteral("io107"), QStringLiteral("7. Your FUTA credit adjustment (line 1 - line 6 = line 7)"), 5710, false);
    ws.push_back({QStringLiteral("cmdWSApply"), ControlKind::Button, QStringLiteral("Apply/Save"), {8600, 6150, 1300, 405}, fr});
    ws.push_back({QStringLiteral("cmdWSPrint"), ControlKind::Button, QStringLiteral("Print Worksheet"), {6900, 6150, 1600, 405}, fr});
    ws.push_back({QStringLiteral("cmdWSExit"), ControlKind::Button, QStringLiteral("Exit/Close"), {10000, 6150, 1300, 405}, fr});
    build(ws);
    worksheet_ = control<QGroupBox>(fr);
    // The frame lies over other widgets, so it fills its own background to keep them from showing
    // through.
    worksheet_->setAutoFillBackground(true);
    lockFrame_ = buildLockFrame(this, 4000, 2500, [this] { unlockClick(); });
    // A designee or preparer set here goes into the copy at once.
    addPrepButtons(this, tabs_->widget(Part67), 5300, 120 + 0 * 330, 10500, 120 + 0 * 330, [this] {
        // Takes over just the designee and the preparer. The signer in the form is left alone, so
        // a name or title already entered survives. Nothing reaches the database until the copy is
        // saved.
        const ReturnParties fresh = startingParties(programValues(), *heading_);
        form_.parties.designee = fresh.designee;
        form_.parties.preparer = fresh.preparer;
        show940();
    });

    // Ties a button to a member function by control name, so a misspelled name would fail when the
    // window is built rather than when the program is compiled.
    const auto on = [this](const char* name, void (Print940Window::*handler)()) {
        connect(control<QPushButton>(QString::fromLatin1(name)), &QPushButton::clicked, this, handler);
    };
    on("cmdExtract", &Print940Window::cmdExtractClick);
    on("cmdSave", &Print940Window::cmdSaveClick);
    on("cmdPrint", &Print940Window::cmdPrintClick);
    on("cmdPrintSA", &Print940Window::cmdPrintSAClick);
    on("cmdWorksheet", &Print940Window::cmdWorksheetClick);
    on("cmdWSApply", &Print940Window::cmdWSApplyClick);
    on("cmdWSExit", &Print940Window::cmdWSExitClick);
    on("cmdWSPrint", &Print940Window::cmdWSPrintClick);
    on("cmdQuit", &Print940Window::cmdQuitClick);
    setEscapeButton(control<QPushButton>(QStringLiteral("cmdQuit")));
    // All form fields share one handler, because a change in one can alter totals on several tabs.
    std::vector<QString> names;
    for (const F& f : fields()) names.push_back(f.name);
    onFieldsEdited(this, names, [this] { fieldsEdited(); });
    for (const QString& n : worksheetEntries()) {
        if (auto* e = qobject_cast<QLineEdit*>(controls().find(n)))
            connect(e, &QLineEdit::editingFinished, this, [this, n] { worksheetEdited(n == QLatin1String("io105b")); });
    }
    // Connected at the end, so tab changes during construction do not reach tabChanged.
    connect(tabs_, &QTabWidget::currentChanged, this, &Print940Window::tabChanged);
}

void Print940Window::setStatus(const QString& s) { control<QLabel>(QStringLiteral("lblStatus"))->setText(s); }

// Opens the copy for the employer and year in values_ and fills the window from it. Any failure,
// whether of the preparation values, a refusal or a database error, closes the window before form_
// is shown. An employer key that is not a number becomes 0.
void Print940Window::load() {
    setCaptionFromTitle();
    const int employer = values_->employerKey.trimmed().toInt();
    const QString year = values_->period.trimmed();
    try {
        data::Database db = data::Database::open(annualDatabaseFile());
        if (!readPrepValues(this, db)) {
            closeWindow();
            return;
        }
        Opened940 o = openForm940(db, programValues(), employer, year, true);
        // Notices come before the refusal, so the user reads the details first.
        for (const MessageText& m : o.notices) ui::message(m, this);
        if (o.refusal) {
            ui::message(*o.refusal, this);
            closeWindow();
            return;
        }
        // Assigned only after the refusal check, because a refused opening need not hold a heading
        // or a form.
        heading_ = o.heading;
        form_ = *o.form;
        // A new copy is known by its status text, which must stay the same as the one openForm940
        // sets. exitWantsSave gets the flag on closing.
        isNew_ = o.status == QLatin1String("New copy");
        setStatus(o.status);
    } catch (const data::DbError& e) {
        ui::message(e.userText(), QStringLiteral("Print Federal form 940"), MsgStyle::Stop, this);
        closeWindow();
        return;
    }
    const EmployerHeading& h = *heading_;
    control<QLabel>(QStringLiteral("lblHeading"))
        ->setText(QStringLiteral("Form 940 for %1   EIN %2   %3").arg(h.name, headingIdNumber(h.tid, h.idt), form_.year));
    control<QLabel>(QStringLiteral("lblNameAddress"))
        ->setText(h.name + QLatin1Char('\n') + h.tradeName + QLatin1Char('\n') + h.street + QStringLiteral("  ") + h.suite +
                  QLatin1Char('\n') + h.city + QStringLiteral(", ") + h.state + QLatin1Char(' ') + h.zip);
    control<QCheckBox>(QStringLiteral("cbQC"))->setText(QStringLiteral("No payments to employees in ") + year);
    control<QLabel>(QStringLiteral("lblPart2"))
        ->setText(QStringLiteral("Part 2: Determine your FUTA tax before adjustments for ") + year);
    control<QLabel>(QStringLiteral("lblPart4"))
        ->setText(QStringLiteral("Part 4: Determine your FUTA tax and balance due or overpayment for ") + year);
    // Taken before the user can edit anything; cmdQuitClick compares against this text.
    atOpening_ = form940Json(form_).toJson(false);
    show940();
    // Comes after the fields are filled, as a locked copy changes which parts of the window are
    // shown.
    showLocked();
}

// Redraws every tab from form_, replacing whatever the controls hold. Typed text that has not yet
// been read into form_ is lost, so handlers read first and call this afterwards.
void Print940Window::show940() {
    fillFields(this, fields(), form_);
    control<QCheckBox>(QStringLiteral("cbLocked"))->setChecked(form_.locked);
    const Part3Note note = form_.part3Note();
    const auto texts = part3NoteTexts(note);
    control<QLabel>(QStringLiteral("lblNote1"))->setText(texts.first);
    control<QLabel>(QStringLiteral("lblNote2"))->setText(texts.second);
    control<ui::MaskedEdit>(QStringLiteral("io10"))->setEnabled(note != Part3Note::AllExcluded);
    control<ui::MaskedEdit>(QStringLiteral("io9"))->setEnabled(note != Part3Note::AllExcluded);
    // Set on every redraw, so the warning goes away once the quarters agree again.
    control<QLabel>(QStringLiteral("lblMismatch"))->setText(liabilityMismatch(form_) ? liabilityMismatchLabel() : QString());
    ui::Grid* grid = control<ui::Grid>(QStringLiteral("sfSA"));
    grid->setColumns({{QStringLiteral("ST"), 6, QStringLiteral("State")},
                      {QStringLiteral("ACTIVE"), 6, QStringLiteral("Active")},
                      {QStringLiteral("WAGES"), 16, QStringLiteral("FUTA taxable wages")},
                      {QStringLiteral("RATE"), 12, QStringLiteral("Reduction rate")},
                      {QStringLiteral("AMOUNT"), 16, QStringLiteral("Credit reduction")}});
    // Rows are rebuilt each time, since addRow only adds and a second call would otherwise repeat
    // the states. Inactive states are listed too, with an empty Active cell.
    grid->clearRows();
    for (const ScheduleARow& r : form_.scheduleA)
        grid->addRow({r.state, r.active ? QStringLiteral("X") : QString(), r.wages.toString(2), r.rate.toString(3),
                      r.amount.toString(2)});
}

void Print940Window::showLocked() { showLockedCopy(this, tabs_, lockFrame_, form_.locked); }

// Reads all fields, recomputes, then redraws, in that order. If an amount cannot be read, the
// totals are not recomputed and the redraw puts the values held in form_ back in place of the bad
// text.
void Print940Window::fieldsEdited() {
    QString bad;
    if (!readFields(this, fields(), form_, &bad)) {
        ui::message(bad + QStringLiteral(" is not an amount"), QStringLiteral("Print Federal form 940"), MsgStyle::Warning, this);
        show940();
        return;
    }
    derive940(form_);
    show940();
}

// Replaces the working copy with a fresh extraction. The present form and heading go in as
// arguments, and form_ is overwritten only when the extraction is neither refused nor broken off
// by a database error.
void Print940Window::cmdExtractClick() {
    ui::BusyPointer busy;
    setStatus(QStringLiteral("Extracting data/creating record ..."));
    try {
        data::Database db = data::Database::open(annualDatabaseFile());
        Extraction940 x = resetForm940(db, form_, *heading_);
        for (const MessageText& m : x.notices) ui::message(m, this);
        if (x.refusal) {
            ui::message(*x.refusal, this);
            return;
        }
        form_ = *x.form;
    } catch (const data::DbError& e) {
        ui::message(e.userText(), QStringLiteral("Print Federal form 940"), MsgStyle::Stop, this);
        return;
    }
    // The fresh copy has not been written by this handler, and atOpening_ is left as it was, so
    // closing can still notice the difference.
    isNew_ = true;
    show940();
    setStatus(QStringLiteral("New copy"));
}

// Gives false when the designee entries are incomplete or the database fails, with a message shown
// in both cases.
bool Print940Window::save() {
    // The tick must be read before fieldsEdited(), because that redraws the window and sets
    // cbLocked back to form_.locked. Read afterwards, a newly ticked lock would be lost.
    const bool lock = form_.locked || control<QCheckBox>(QStringLiteral("cbLocked"))->isChecked();
    // A locked copy is not read from the controls, so what it holds cannot change through them.
    if (!form_.locked) fieldsEdited();
    const Designee& d = form_.parties.designee;
    if (auto problem = designeeProblem(rules940().designee, QStringLiteral("Print Federal form 940"),
                                       {d.on, d.name, d.pin, d.phone})) {
        ui::message(*problem, this);
        return false;
    }
    // Set only after the designee check, so a rejected save leaves the form open for correction.
    form_.locked = lock;
    setStatus(QStringLiteral("Saving record ..."));
    try {
        data::Database db = data::Database::open(annualDatabaseFile());
        saveForm940(db, form_);
    } catch (const data::DbError& e) {
        ui::message(e.userText(), QStringLiteral("Print Federal form 940"), MsgStyle::Stop, this);
        return false;
    }
    // The saved state becomes the new point of comparison, and closing right away finds no change.
    atOpening_ = form940Json(form_).toJson(false);
    isNew_ = false;
    setStatus(QStringLiteral("Form Saved"));
    // Switches the view at once if this save has set the lock.
    showLocked();
    return true;
}

void Print940Window::cmdSaveClick() { save(); }

// The stored flag is cleared first; if that fails, the window stays locked and still agrees with
// the database.
void Print940Window::unlockClick() {
    try {
        data::Database db = data::Database::open(annualDatabaseFile());
        unlockForm940(db, form_.employer, form_.year);
    } catch (const data::DbError& e) {
        ui::message(e.userText(), QStringLiteral("Print Federal form 940"), MsgStyle::Stop, this);
        return;
    }
    form_.locked = false;
    control<QCheckBox>(QStringLiteral("cbLocked"))->setChecked(false);
    // Refreshed so that unlocking by itself does not count as an unsaved change.
    atOpening_ = form940Json(form_).toJson(false);
    showLocked();
    setStatus(QStringLiteral("Form unlocked"));
}

// Prints the working copy as it stands on screen, saved or not. A liability mismatch brings up a
// message but does not stop the printing.
void Print940Window::cmdPrintClick() {
    if (!form_.locked) fieldsEdited();
    if (liabilityMismatch(form_)) ui::message(liabilityMismatchMessage(), this);
    ui::BusyPointer busy;
    showAnnualDocument(composeForm940(form_, *heading_), this);
}

// Uses form_ as last read; unlike cmdPrintClick, it does not read the fields again first.
void Print940Window::cmdPrintSAClick() {
    ui::BusyPointer busy;
    showAnnualDocument(composeScheduleA(form_, *heading_), this);
}

void Print940Window::showWorksheet() {
    const Worksheet940 w = computeWorksheet(form_);
    showAmount(this, QStringLiteral("io100"), w.line7Of940);
    showAmount(this, QStringLiteral("io101"), w.line1);
    showAmount(this, QStringLiteral("io102"), w.line2);
    for (int i = 0; i < kWorksheetSlots; ++i) {
        const WorksheetSlot& s = form_.stateSlots[static_cast<size_t>(i)];
        control<ui::MaskedEdit>(slotStateField(i + 1))->setValue(s.state);
        control<ui::MaskedEdit>(QStringLiteral("io103e%1").arg(i + 1))->setValue(s.rate.toString(5));
        showAmount(this, QStringLiteral("io103sw%1").arg(i + 1), s.wages);
        control<QLabel>(QStringLiteral("lblRate%1").arg(i + 1))->setText(w.computationRate[static_cast<size_t>(i)].toString(5));
        control<QLabel>(QStringLiteral("lblCredit%1").arg(i + 1))->setText(w.credit[static_cast<size_t>(i)].toString(2));
    }
    showAmount(this, QStringLiteral("io103"), w.line3);
    showAmount(this, QStringLiteral("io104"), w.line4);
    showAmount(this, QStringLiteral("io105a"), w.line5a);
    showAmount(this, QStringLiteral("io105b"), form_.worksheetLine5b);
    showAmount(this, QStringLiteral("io105c"), w.line5c);
    showAmount(this, QStringLiteral("io105d"), w.line5d);
    showAmount(this, QStringLiteral("io106"), w.line6);
    showAmount(this, QStringLiteral("io107"), w.line7);
}

// Reads all worksheet entries into form_, recomputes and redraws. The entries therefore belong to
// the form as soon as a field is left, even if the worksheet is closed without Apply.
void Print940Window::worksheetEdited(bool line5b) {
    bool ok = true;
    form_.worksheetLine2 = readAmount(this, QStringLiteral("io102"), &ok);
    form_.worksheetLine5b = readAmount(this, QStringLiteral("io105b"), &ok);
    for (int i = 0; i < kWorksheetSlots; ++i) {
        WorksheetSlot& s = form_.stateSlots[static_cast<size_t>(i)];
        s.state = readText(this, slotStateField(i + 1)).toUpper();
        // A rate that cannot be read becomes the default Rate() instead of keeping the former one.
        s.rate = ui::rateOfText(control<ui::MaskedEdit>(QStringLiteral("io103e%1").arg(i + 1))->text()).value_or(Rate());
        s.wages = readAmount(this, QStringLiteral("io103sw%1").arg(i + 1), &ok);
    }
    const Worksheet940 w = computeWorksheet(form_);
    // A notice only; the values just entered are kept.
    if (line5b && w.line4CoversLine1) ui::message(worksheetLine4Message(), this);
    showWorksheet();
}

void Print940Window::cmdWorksheetClick() {
    fieldsEdited();
    showWorksheet();
    // The frame stands in for the tabs while it is open.
    tabs_->setVisible(false);
    worksheet_->setVisible(true);
    // Brings the frame in front of sibling widgets that were created after it, such as the lock
    // frame.
    worksheet_->raise();
}

void Print940Window::cmdWSApplyClick() {
    worksheetEdited(false);
    applyWorksheet(form_);
    show940();
    cmdWSExitClick();
}

// Hides the frame without undoing entries. The tabs come back only for an unlocked copy, as a
// locked one is covered by the lock frame.
void Print940Window::cmdWSExitClick() {
    worksheet_->setVisible(false);
    tabs_->setVisible(!form_.locked);
}

// Lays the worksheet out as plain text lines, with results computed from form_ at this moment.
void Print940Window::cmdWSPrintClick() {
    const Worksheet940 w = computeWorksheet(form_);
    printing::PageComposer c;
    c.beginJob(QStringLiteral("Print Federal Form 940"));
    c.beginPage(printing::kDefaultFont, 8);
    double y = 0.5;
    // Each call prints a line and moves down 0.2. The two headings stand at 0.5 and 0.7, and the
    // extra step after them puts the first amount at 1.1.
    const auto line = [&](const QString& t) {
        c.placeText(0.75, y, t);
        y += 0.2;
    };
    line(QStringLiteral("2012 Form 940 - Worksheet Line 10 "));
    line(QStringLiteral("    [unofficial working copy]"));
    y += 0.2;
    // Dots fill the label to 60 characters and the amount is set right in 14, so the line is 74
    // characters long unless either part is longer.
    const auto amt = [&](const QString& label, Money m) { line(label.leftJustified(60, u'.') + m.toString(2).rightJustified(14)); };
    amt(QStringLiteral("Form 940, line 7 "), w.line7Of940);
    amt(QStringLiteral("1. Maximum allowable credit "), w.line1);
    amt(QStringLiteral("2. Credit for timely state unemployment tax payments "), w.line2);
    for (int i = 0; i < kWorksheetSlots; ++i) {
        const WorksheetSlot& s = form_.stateSlots[static_cast<size_t>(i)];
        // Slots without a state are left off the printout, even if a rate or wages were entered.
        if (s.state.trimmed().isEmpty()) continue;
        line(QStringLiteral("   %1  rate %2  wages %3  computation rate %4  credit %5")
                 .arg(s.state, s.rate.toString(5), s.wages.toString(2), w.computationRate[static_cast<size_t>(i)].toString(5),
                      w.credit[static_cast<size_t>(i)].toString(2)));
    }
    amt(QStringLiteral("3. Total additional credit "), w.line3);
    amt(QStringLiteral("4. Total credit "), w.line4);
    amt(QStringLiteral("5a. Line 1 - line 4 "), w.line5a);
    amt(QStringLiteral("5b. State unemployment tax paid late "), w.line5b);
    amt(QStringLiteral("5c. The smaller of line 5a and line 5b "), w.line5c);
    amt(QStringLiteral("5d. Line 5c x .90 "), w.line5d);
    amt(QStringLiteral("6. Total allowable credit "), w.line6);
    amt(QStringLiteral("7. Your FUTA credit adjustment "), w.line7);
    showAnnualDocument(c.endJob(), this);
}

// The signal carries only the new index, so the tab left behind is remembered in lastTab_. The
// instructions pop up when the first tab is reached from its neighbour or from Schedule A at the
// other end, and not from the tabs between.
void Print940Window::tabChanged(int index) {
    if (index == Instructions && (lastTab_ == ScheduleA || lastTab_ == NameAddress))
        ui::message(kInstructions, kCaption, MsgStyle::Information, this);
    // Updated after the test, which needs the previous value.
    lastTab_ = index;
}

// Reads edits still in the fields before comparing, so text typed just before closing counts. The
// comparison is of whole JSON texts, so a value changed and then changed back is no change.
void Print940Window::cmdQuitClick() {
    if (!form_.locked) fieldsEdited();
    const bool changed = form940Json(form_).toJson(false) != atOpening_;
    if (exitWantsSave(this, rules940(), isNew_, changed)) save();
    closeWindow();
}

// The name must be the one the constructor gives the window, and FederalReturnValues is the type
// its constructor takes.
void registerPrint940Window() { ui::registerWindowClass<Print940Window, FederalReturnValues>(QStringLiteral("PRINT940")); }

}  // namespace ovaft::returns
