/*
 * Runs the entry window for a quarterly Form 941, for one employer or as a consolidated return,
 * from building the tabs to saving, printing and closing. The constructor builds the controls from
 * a table of field descriptions; load() then opens the copy, or shows the refusals and closes.
 * From there the form goes round a loop: readFields() merges the screen into form_,
 * deriveForm941() recomputes it and writeFields() shows it again. fields_ links labels to widgets
 * in both directions, and snapshot_ keeps the screen as last opened or saved for the exit check.
 * Registration of the federal windows comes last.
 */
#include "returns/federal/print941.h"

#include "core/dates.h"
#include "core/programvalues.h"
#include "returns/common/prepframes.h"
#include "returns/common/returnwindow.h"
#include "ui/masks.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace ovaft::federal {

using F = Form941;
using ui::ControlKind;
using ui::ControlSpec;
using ui::DisplayMask;

namespace {

// The captions of the lines, 2021 edition; the 2022 edition's differences below.
const std::map<QString, QString>& captions2021() {
    // Built once, on the first call, and shared by later ones. The keys are the labels of the
    // field table without the column suffix, so \"5a\" here captions the row whose fields are
    // \"5a_1\" and \"5a_2\".
    static const std::map<QString, QString> c = {
        {"1", "1  Number of employees paid for the pay period including:"},
        {"2", "2  Wages, tips, and other compensation"},
        {"3", "3  Federal income tax withheld from wages, tips, and other compensation"},
        {"4", "4  If no wages, tips, and other compensation are subject to social security or Medicare tax"},
        {"5a", "5a  Taxable social security wages"},
        {"5ai", "5a(i)  Qualified sick leave wages"},
        {"5aii", "5a(ii)  Qualified family leave wages"},
        {"5b", "5b  Taxable social security tips"},
        {"5c", "5c  Taxable Medicare wages & tips"},
        {"5d", "5d  Taxable wages & tips subject to Additional Medicare Tax withholding"},
        {"5e", "5e  Total social security and Medicare taxes (Column 2 of 5a to 5d)"},
        {"5f", "5f  Section 3121(q) Notice and Demand - Tax due on unreported tips"},
        {"6", "6  Total taxes before adjustments. Add lines 3, 5e, and 5f"},
        {"7", "7  Current quarter's adjustment for fractions of cents"},
        {"8", "8  Current quarter's adjustment for sick pay"},
        {"9", "9  Current quarter's adjustments for tips and group-term life insurance"},
        {"10", "10  Total taxes after adjustments. Combine lines 6 through 9"},
        {"11a", "11a  Qualified small business payroll tax credit for increasing research activities"},
        {"11b", "11b  Nonrefundable credit for sick and family leave wages, leave taken before April 1, 2021"},
        {"11c", "11c  Nonrefundable portion of employee retention credit"},
        {"11d", "11d  Nonrefundable credit for sick and family leave wages, leave taken after March 31, 2021"},
        {"11e", "11e  Nonrefundable portion of COBRA premium assistance credit"},
        {"11f", "11f  Number of individuals provided COBRA premium assistance"},
        {"11g", "11g  Total nonrefundable credits. Add lines 11a, 11b, 11c, 11d, and 11e"},
        {"12", "12  Total taxes after adjustments and nonrefundable credits. Line 10 minus line 11g"},
        {"13a", "13a  Total deposits for this quarter"},
        {"13b", "13b  Reserved for future use"},
        {"13c", "13c  Refundable credit for sick and family leave wages, leave taken before April 1, 2021"},
        {"13d", "13d  Refundable portion of employee retention credit"},
        {"13e", "13e  Refundable credit for sick and family leave wages, leave taken after March 31, 2021"},
        {"13f", "13f  Refundable portion of COBRA premium assistance credit"},
        {"13g", "13g  Total deposits and refundable credits. Add lines 13a to 13f"},
        {"13h", "13h  Total advances received from filing Form(s) 7200 for the quarter"},
        {"13i", "13i  Total deposits and refundable credits less advances. Line 13g minus line 13h"},
        {"14", "14  Balance due"},
        {"15", "15  Overpayment"},
        {"15_apply", "Apply to next return."},
        {"15_refund", "Send a refund."},
        {"16_state", "16  State abbreviation of the state where you made your deposits"},
        {"16a", "Line 12 on this return is less than $2,500 or line 12 on the prior quarter's return was less than "
                "$2,500"},
        {"16b", "You were a monthly schedule depositor for the entire quarter"},
        {"16_month1", "Month 1"},
        {"16_month2", "Month 2"},
        {"16_month3", "Month 3"},
        {"_16_month3_5f", "+ line 5f ="},
        {"16_total", "Total liability for quarter"},
        {"16c", "You were a semiweekly schedule depositor for any part of this quarter (attach Schedule B)"},
        {"17", "17  If your business has closed or you stopped paying wages, check here"},
        {"17_date", "and enter the final date you paid wages"},
        {"18", "18  If you are a seasonal employer and you do not have to file a return for every quarter, check here"},
        {"19", "19  Qualified health plan expenses for sick leave wages, leave taken before April 1, 2021"},
        {"20", "20  Qualified health plan expenses for family leave wages, leave taken before April 1, 2021"},
        {"21", "21  Qualified wages for the employee retention credit"},
        {"22", "22  Qualified health plan expenses for the employee retention credit"},
        {"23", "23  Qualified sick leave wages for leave taken after March 31, 2021"},
        {"24", "24  Qualified health plan expenses allocable to the sick leave wages on line 23"},
        {"25", "25  Collectively bargained amounts allocable to the sick leave wages on line 23"},
        {"26", "26  * Qualified family leave wages for leave taken after March 31, 2021"},
        {"27", "27  * Qualified health plan expenses allocable to the family leave wages on line 26"},
        {"28", "28  * Collectively bargained amounts allocable to the family leave wages on line 26"},
        {"part4", "Do you want to allow an employee, a paid tax preparer, or another person to discuss this return?"},
        {"part4_name", "Designee's name"},
        {"part4_phone", "Phone"},
        {"part4_pin", "PIN"},
        {"part5", "Print the signer's name and title"},
        {"part5_name", "Name"},
        {"part5_title", "Title"},
        {"part5_date", "Date"},
        {"part5_phone", "Best daytime phone"},
        {"preparer", "Print the paid preparer's information"},
        {"preparer_name", "Preparer's name"},
        {"preparer_firm", "Firm's name"},
        {"preparer_street", "Address"},
        {"preparer_city", "City"},
        {"preparer_state", "State"},
        {"preparer_zip", "ZIP code"},
        {"preparer_date", "Date"},
        {"preparer_phone", "Phone"},
        {"preparer_ein", "EIN"},
        {"preparer_ssn", "PTIN"},
        {"preparer_self_employed", "Check if you are self-employed"},
        {"voucher", "Print the payment voucher"},
        {"voucher_amount", "Amount paid"},
        {"locked", "Lock this copy as filed"},
    };
    return c;
}

// Looks in three places in turn for a 2022 form: the reserved lines, the 2022 wording, then the
// shared 2021 table. The reserved test has to come first, or a line that is no longer used would
// show its old 2021 caption. A label found nowhere is returned as it stands, so a missing caption
// shows up as a bare label and not as a blank.
QString captionOf(const QString& label, Edition941 edition) {
    if (edition == Edition941::Y2022) {
        if (isReserved(edition, label)) return label + QStringLiteral("  Reserved for future use");
        static const std::map<QString, QString> c22 = {
            {"11d", "11d  Nonrefundable credit for sick and family leave wages, leave taken after 3/31/21 and "
                    "before 10/1/21"},
            {"13e", "13e  Refundable credit for sick and family leave wages, leave taken after 3/31/21 and before "
                    "10/1/21"},
            {"11g", "11g.  Total nonrefundable credits. Add lines 11a, 11b, 11d and 11e . . . . . . . . . . . . . . "
                    ". . . . . . . . . . . . . .| 11g |"},
            {"23", "23  Qualified sick leave wages for leave taken after March 31, 2021, and before October 1, 2021"},
            {"26", "26  * Qualified family leave wages for leave taken after March 31, 2021, and before October 1, "
                   "2021"},
            {"_16_month3_5f", "+ lines 5d, 5f ="},
        };
        if (auto it = c22.find(label); it != c22.end()) return it->second;
    }
    if (auto it = captions2021().find(label); it != captions2021().end()) return it->second;
    return label;
}

// Lines the window computes: shown, never typed.
bool isDerived(const QString& label) {
    // Matches whole labels only, so \"5a_2\" is derived while \"5a_1\" stays open for typing.
    // buildWindow() makes these boxes read-only; a newly computed line must be added here, or a
    // typed value would be accepted and then overwritten when the form is next derived.
    static const QStringList d{"5a_2", "5ai_2", "5aii_2", "5b_2", "5c_2", "5d_2", "5e",  "6",   "10",
                               "11g",  "12",    "13g",    "13i",  "14",   "15",   "_16_month3_5f", "16_total"};
    return d.contains(label);
}

// The month label of line 1 by quarter.
QString twelfthLabel(int quarter) {
    // Quarter 1 shares the default branch with any value outside 2 to 4, so the function also
    // gives a usable label while the period is not yet loaded.
    switch (quarter) {
    case 2: return QStringLiteral("June 12  . . . . ");
    case 3: return QStringLiteral("Sept. 12  . . . .");
    case 4: return QStringLiteral("Dec. 12  . . . . ");
    default: return QStringLiteral("Mar. 12 . . . . .");
    }
}

DisplayMask maskOf(const Form941Field& f) {
    if (f.label == QLatin1String("1")) return DisplayMask::digits(3);
    if (f.label.endsWith(QLatin1String("_phone"))) return DisplayMask::phone();
    if (f.label == QLatin1String("part4_pin")) return DisplayMask::text(5);
    if (f.label == QLatin1String("16_state") || f.label == QLatin1String("preparer_state")) return DisplayMask::text(2);
    if (f.label == QLatin1String("preparer_ein")) return DisplayMask::ein();
    if (f.label == QLatin1String("preparer_zip")) return DisplayMask::digits(9);
    if (f.label == QLatin1String("11f")) return DisplayMask::digits(6);
    // The visitor needs only the type the member pointer leads to; declval supplies a form for the
    // type expression without one being built. Text is the fallback, and it would also take bool,
    // but buildTab() makes check boxes before it asks for a mask.
    return std::visit(
        [](auto member) {
            using V = std::remove_cvref_t<decltype(std::declval<F>().*member)>;
            if constexpr (std::is_same_v<V, Money>) return DisplayMask::money(14, 2);
            else if constexpr (std::is_same_v<V, QDate>) return DisplayMask::shortDate();
            else return DisplayMask::text(40);
        },
        f.member);
}

// The type of the form member alone decides: a bool becomes a check box, and everything else an
// edit box.
bool isCheck(const Form941Field& f) { return std::holds_alternative<bool F::*>(f.member); }

}  // namespace

// The base class gets its name from the kind parameter because kind_ is not yet set while the base
// is being constructed. The rest runs in a fixed order: buildWindow() comes last since the
// captions depend on edition_ and the button text on the kind.
Print941Window::Print941Window(returns::FederalReturnValues* values, QWidget* parent, Kind kind)
    : ui::Window(kind == Kind::Consolidated ? QStringLiteral("PRINTC941") : QStringLiteral("PRINT941"), parent),
      values_(values),
      kind_(kind) {
    setObjectName(kind == Kind::Consolidated ? QStringLiteral("PrintC941") : QStringLiteral("Print941"));
    setCaptionFromTitle();
    setTwipsSize(11400, 8400);
    const auto end = parseDateText(values_->period.trimmed());
    // A period that does not parse leaves an invalid date. If no report period can be found for
    // the date, edition_ keeps the value it was declared with.
    quarterEnd_ = end.value_or(QDate());
    if (auto p = returns::reportPeriodOf(quarterEnd_)) edition_ = editionOf(*p);
    // toInt() gives 0 for an empty or non-numeric key, so no error is raised here.
    employer_ = values_->employerKey.trimmed().toInt();
    buildWindow();
}

// The one place where the two kinds of return part over messages, reset question and exit
// behaviour; the handlers ask rules() and need no test of their own for these.
const returns::CopyRules& Print941Window::rules() const {
    return consolidated() ? consolidated941Rules() : form941Rules();
}

// Turns a list of labels into one tab page, a row for each entry. Control specs are gathered first
// and built together at the end, and they are registered in controls() so that buildWindow() can
// find them by name afterwards.
QWidget* Print941Window::buildTab(QTabWidget* tabs, const QString& name, const QString& title,
                                  const QStringList& labels) {
    QWidget* page = ui::addTabPage(tabs, name, title);
    std::vector<ControlSpec> t;
    int row = 0;
    // Adds the input control for one label on the current row. Rows are 330 twips apart starting
    // at 120, so row 3 sits at 120 + 3 * 330 = 1110. A label unknown to the field table adds no
    // input, but the caller still uses up the row.
    auto add = [&](const QString& label, int x, int width) {
        const Form941Field* f = form941Field(label);
        if (!f) return;
        const QString caption = captionOf(label, edition_);
        if (isCheck(*f)) {
            t.push_back(ControlSpec{f->control, ControlKind::CheckBox, caption, {x, 120 + row * 330, width, 285}});
            return;
        }
        ControlSpec e{f->control, ControlKind::Edit, {}, {x, 120 + row * 330, width, 300}};
        e.mask = maskOf(*f);
        t.push_back(e);
    };
    for (const QString& entry : labels) {
        // "a|b" puts two fields on one row (line 5's columns, 15's boxes).
        const QStringList parts = entry.split(u'|');
        const QString first = parts.front();
        const QString base = first.endsWith(QLatin1String("_1")) ? first.left(first.size() - 2) : first;
        const Form941Field* f = form941Field(first);
        const bool check = f && isCheck(*f);
        if (!check) {
            // The label's name is \"lbl\" plus the base without underscores, so \"16_month3\"
            // gives \"lbl16month3\". load() rebuilds these names to change the text later, so both
            // places must follow the same rule.
            ControlSpec l{QStringLiteral("lbl") + QString(base).remove(u'_'), ControlKind::Label,
                          base == QLatin1String("1")
                              ? captionOf(base, edition_) + u' ' + twelfthLabel(context_.period.quarter)
                              : captionOf(base, edition_),
                          {120, 150 + row * 330, parts.size() > 1 ? 6000 : 7600, 285}};
            // The few captions the form words at length get a smaller type to stay on their row.
            if (l.caption.size() > 100) l.font.points = 6.75;
            t.push_back(l);
        }
        // A check box carries its own caption and starts at the left margin, at 120. An edit box
        // stands to the right of its label: at 7900 when alone, or at 6200 and 8300 when two share
        // the row. The label is cut from 7600 to 6000 wide for a pair, which keeps it clear of the
        // first box.
        if (check) add(first, 120, parts.size() > 1 ? 5000 : 9600);
        else if (parts.size() > 1) add(first, 6200, 1900);
        else add(first, 7900, 2200);
        if (parts.size() > 1) add(parts[1], check ? 5400 : 8300, check ? 3000 : 1900);
        ++row;
    }
    ui::buildControls(page, t, controls());
    return page;
}

// Works in stages that depend on each other: the frame and tab control, then the pages inside it,
// then the extra buttons on two of those pages, and last the signal connections, which look up the
// finished widgets by name.
void Print941Window::buildWindow() {
    std::vector<ControlSpec> t = {
        ControlSpec{QStringLiteral("lblName"), ControlKind::Label, {}, {120, 60, 6000, 285}, {}, ui::arialBold(9.75)},
        ControlSpec{QStringLiteral("lblAddress"), ControlKind::Label, {}, {120, 360, 6000, 285}},
        ControlSpec{QStringLiteral("lblEIN"), ControlKind::Label, {}, {6300, 60, 2400, 285}, {}, ui::arialBold(9.75)},
        ControlSpec{QStringLiteral("lblQtrEnd"), ControlKind::Label, {}, {6300, 360, 2400, 285}},
        ControlSpec{QStringLiteral("lblStatus"), ControlKind::Label, {}, {8900, 60, 2300, 285}, {}, ui::arialBold(9.75)},
        ControlSpec{QStringLiteral("lblNotStored"), ControlKind::Label,
                    QStringLiteral("* = Value not stored. Print a hard copy of Form 941 for your files."),
                    {120, 660, 9000, 285}},
        ControlSpec{QStringLiteral("tabs941"), ControlKind::Tabs, {}, {120, 960, 11100, 6300}},
        ControlSpec{QStringLiteral("cmdApply"), ControlKind::Button, QStringLiteral("Apply/Save"), {120, 7500, 1500, 420}},
        ControlSpec{QStringLiteral("cmdExtract"), ControlKind::Button, QStringLiteral("Reset"), {1800, 7500, 1500, 420}},
        ControlSpec{QStringLiteral("cmdPrint"), ControlKind::Button,
                    consolidated() ? QStringLiteral("Print Consolidated 941 ") : QStringLiteral("Print 941 "),
                    {3480, 7500, 2200, 420}},
        ControlSpec{QStringLiteral("cmdCancel"), ControlKind::Button, QStringLiteral("Exit/Close"), {9600, 7500, 1500, 420}},
    };
    build(t);
    tabs_ = control<QTabWidget>(QStringLiteral("tabs941"));
    status_ = control<QLabel>(QStringLiteral("lblStatus"));

    buildTab(tabs_, "tabLines1to5", "Lines 1 - 5",
             {"1", "2", "3", "4", "5a_1|5a_2", "5ai_1|5ai_2", "5aii_1|5aii_2", "5b_1|5b_2", "5c_1|5c_2", "5d_1|5d_2"});
    buildTab(tabs_, "tabLines5eTo11", "Lines 5e - 11",
             {"5e", "5f", "6", "7", "8", "9", "10", "11a", "11b", "11c", "11d", "11e", "11f", "11g"});
    buildTab(tabs_, "tabLines12to15", "Lines 12 - 15",
             {"12", "13a", "13b", "13c", "13d", "13e", "13f", "13g", "13h", "13i", "14", "15", "15_apply|15_refund"});
    buildTab(tabs_, "tabLine16", "Line 16",
             {"16_state", "16a", "16b", "16_month1", "16_month2", "16_month3|_16_month3_5f", "16_total", "16c"});
    buildTab(tabs_, "tabLines17to18", "Lines 17 - 18", {"17", "17_date", "18"});
    buildTab(tabs_, "tabLines19to28", "Lines 19 - 28", {"19", "20", "21", "22", "23", "24", "25", "26", "27", "28"});
    QWidget* parts = buildTab(tabs_, "tabParts4and5", "Parts 4 - 5",
                              {"part4", "part4_name", "part4_phone", "part4_pin", "part5", "part5_name", "part5_title",
                               "part5_date", "part5_phone"});
    QWidget* prep = buildTab(tabs_, "tabPreparer", "Paid Preparer",
                             {"preparer", "preparer_name", "preparer_firm", "preparer_street", "preparer_city",
                              "preparer_state", "preparer_zip", "preparer_date", "preparer_phone", "preparer_ein",
                              "preparer_ssn", "preparer_self_employed", "voucher", "voucher_amount", "locked"});
    ui::buildControls(parts, {ControlSpec{QStringLiteral("cmdTPSet"), ControlKind::Button, QStringLiteral("Set/Reset"),
                                          {9000, 5400, 1500, 360}}},
                      controls());
    ui::buildControls(prep, {ControlSpec{QStringLiteral("cmdPPSet"), ControlKind::Button, QStringLiteral("Set/Reset"),
                                         {9000, 5400, 1500, 360}}},
                      controls());

    // Fills fields_, which the reading, writing and enabling code all use. A field without a
    // control name, or whose control was not built, is left out; readFields() then carries its
    // value over from form_ unchanged.
    for (const Form941Field& f : form941Fields()) {
        QWidget* w = f.control.isEmpty() ? nullptr : controls().find(f.control);
        if (!w) continue;
        fields_[f.label] = w;
        if (auto* e = qobject_cast<ui::MaskedEdit*>(w)) {
            if (isDerived(f.label)) e->setReadOnly(true);
            // editingFinished comes when the user leaves the box or presses Enter, not at each
            // keystroke, so totals are recomputed once an entry is complete.
            connect(e, &QLineEdit::editingFinished, this, [this] { fieldLeft(); });
        } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
            if (f.label == QLatin1String("16a") || f.label == QLatin1String("16b") || f.label == QLatin1String("16c")) {
                // The last character of the label names the box, so \"16b\" yields 'b'. It is
                // captured by value because the loop variable is gone by the time the click
                // arrives.
                const char box = f.label.back().toLatin1();
                connect(c, &QCheckBox::clicked, this, [this, box] { depositBoxClick(box); });
            } else {
                // clicked comes from the user's action and not from setChecked(), so when
                // writeFields() sets the boxes it does not start this handler again.
                connect(c, &QCheckBox::clicked, this, [this] { fieldLeft(); });
            }
        }
    }
    lockFrame_ = returns::buildLockFrame(this, 3600, 3000, [this] { cmdUnlockClick(); });
    prepFrames_ = new returns::PrepFrames(this, 6300, 1200, [] { return returns::openReturnsDatabase(); });
    // Both signals lead to the same refill, since fillPreparerFields() is the one call used to
    // copy the stored entries into the form.
    connect(prepFrames_, &returns::PrepFrames::designeeSaved, this, [this] { refillPrepFields(); });
    connect(prepFrames_, &returns::PrepFrames::preparerSaved, this, [this] { refillPrepFields(); });
    connect(control<QPushButton>(QStringLiteral("cmdTPSet")), &QPushButton::clicked, this,
            [this] { prepFrames_->showDesignee(); });
    connect(control<QPushButton>(QStringLiteral("cmdPPSet")), &QPushButton::clicked, this,
            [this] { prepFrames_->showPreparer(); });
    // Takes a handler as a member pointer and calls it on this window, so each button needs just
    // its name and its method.
    auto on = [this](const char* name, void (Print941Window::*h)()) {
        connect(control<QPushButton>(QString::fromLatin1(name)), &QPushButton::clicked, this, [this, h] { (this->*h)(); });
    };
    on("cmdApply", &Print941Window::cmdApplyClick);
    on("cmdExtract", &Print941Window::cmdExtractClick);
    on("cmdCancel", &Print941Window::cmdCancelClick);
    on("cmdPrint", &Print941Window::cmdPrintClick);
    setEscapeButton(control<QPushButton>(QStringLiteral("cmdCancel")));
    // The general note with the asterisk belongs to the ordinary form. On a consolidated one
    // load() marks the unstored lines one by one instead.
    control<QLabel>(QStringLiteral("lblNotStored"))->setVisible(!consolidated());
}

// Gathers everything that can stop the window, a database error included, into one list of
// refusals. If the list is not empty, each message is shown and the window closes before form_
// reaches the screen. Otherwise heading, fields, snapshot, status and lock are set in turn.
void Print941Window::load() {
    std::vector<MessageText> refusal;
    try {
        data::Database db = returns::openReturnsDatabase();
        if (consolidated()) {
            OpenedC941 o = openConsolidated941(db, employer_, values_->taxingState.trimmed(), quarterEnd_, true);
            refusal = o.refusal;
            context_ = o.context;
            form_ = o.form;
            state_ = o.state;
            consolidation_ = o.consolidation;
        } else {
            Opened941 o = openForm941(db, employer_, values_->employerType.trimmed(), values_->taxingState.trimmed(),
                                      quarterEnd_, true);
            refusal = o.refusal;
            context_ = o.context;
            form_ = o.form;
            state_ = o.state;
        }
    } catch (const data::DbError& e) {
        // Replaces the list with a single message, so a failed database takes the same way out as
        // a refused opening.
        refusal = {{e.userText(), QStringLiteral("Process Federal Form 941"), MsgStyle::Stop}};
    }
    for (const MessageText& m : refusal) returns::say(m, this);
    if (!refusal.empty()) {
        closeWindow();
        return;
    }
    // The line-1 label names the month of this quarter.
    if (auto* l = qobject_cast<QLabel*>(controls().find(QStringLiteral("lbl1"))))
        l->setText(captionOf(QStringLiteral("1"), edition_) + u' ' + twelfthLabel(context_.period.quarter));
    // Until this is set fieldLeft() does nothing, so an edit box that loses focus early cannot
    // overwrite form_ with what is on a half-filled screen.
    opened_ = true;
    showHeading();
    writeFields();
    // Taken from the widgets and not from form_, so that the exit check compares two values that
    // both passed through the masks and the parsing. Otherwise a difference in formatting or
    // rounding could look like an edit by the user.
    snapshot_ = readFields();
    setStatus(state_);
    showLocked(form_.locked);
    if (consolidated()) {
        // Builds the label names by the same rule as buildTab(). A line whose label widget is not
        // found is passed over without a message.
        for (const QString& label : unstoredConsolidatedLabels())
            if (auto* l = qobject_cast<QLabel*>(controls().find(QStringLiteral("lbl") + QString(label).remove(u'_'))))
                l->setText(l->text() + QStringLiteral("  (not stored)"));
        returns::say({kConsolidatedIntro, QStringLiteral(" Consolidated Federal Form 941 "), MsgStyle::Information},
                     this);
    }
}

void Print941Window::showHeading() {
    const returns::EmployerHeading& er = context_.employer;
    // Optional parts bring their separator with them, so an empty trade name, suite or ZIP suffix
    // leaves no stray spaces or hyphen. ZIP 12345 with suffix 6789 shows as 12345-6789, and
    // without a suffix as 12345.
    control<QLabel>(QStringLiteral("lblName"))->setText(er.name + (er.tradeName.isEmpty() ? QString() : "  " + er.tradeName));
    control<QLabel>(QStringLiteral("lblAddress"))
        ->setText(er.street + (er.suite.isEmpty() ? QString() : "  " + er.suite) + ", " + er.city + ", " + er.state +
                  " " + er.zip + (er.zip4.isEmpty() ? QString() : "-" + er.zip4));
    control<QLabel>(QStringLiteral("lblEIN"))->setText(QStringLiteral("EIN ") + returns::headingIdNumber(er.tid, er.idt));
    control<QLabel>(QStringLiteral("lblQtrEnd"))
        ->setText(QStringLiteral("Quarter ended ") + formatShortDate(context_.period.quarterEnd));
}

Form941 Print941Window::readFields() const {
    // Starts from a copy of form_, not an empty form, so that values with no widget on the screen
    // survive. Money text that does not parse also keeps its earlier amount. The method changes no
    // member; callers decide whether to store the result in form_.
    Form941 f = form_;
    for (const Form941Field& field : form941Fields()) {
        const auto it = fields_.find(field.label);
        if (it == fields_.end()) continue;
        QWidget* w = it->second;
        std::visit(
            [&](auto member) {
                using V = std::remove_cvref_t<decltype(f.*member)>;
                if constexpr (std::is_same_v<V, bool>) {
                    f.*member = qobject_cast<QCheckBox*>(w)->isChecked();
                } else {
                    const QString text = qobject_cast<ui::MaskedEdit*>(w)->value().trimmed();
                    if constexpr (std::is_same_v<V, Money>) {
                        // Amounts are held to the cent, with halves rounded away from zero: 10.005
                        // becomes 10.01 and -10.005 becomes -10.01.
                        if (auto m = Money::parse(text)) f.*member = m->roundedHalfAwayFromZero(2);
                    } else if constexpr (std::is_same_v<V, long long>) {
                        // Text that is not a whole number, an empty box among them, reads as 0.
                        f.*member = text.toLongLong();
                    } else if constexpr (std::is_same_v<V, QString>) {
                        f.*member = text;
                    } else {
                        const auto d = parseDateText(text);
                        // Unreadable text and dates that stand for no date both become an invalid
                        // QDate, which writeFields() shows as an empty box. The round trip
                        // therefore keeps an empty date empty.
                        f.*member = d && !meansNoDate(*d) ? *d : QDate();
                    }
                }
            },
            field.member);
    }
    if (auto it = fields_.find(QStringLiteral("11f")); it != fields_.end())
        f.line11f = Money::fromDollars(qobject_cast<ui::MaskedEdit*>(it->second)->value().trimmed().toLongLong());
    return f;
}

// The reverse of readFields(), with the same choice by member type; a new member type has to be
// handled in both. It ends in updateEnabled(), so callers that change form_ get the matching
// enabled state without asking for it.
void Print941Window::writeFields() {
    for (const Form941Field& field : form941Fields()) {
        const auto it = fields_.find(field.label);
        if (it == fields_.end()) continue;
        QWidget* w = it->second;
        std::visit(
            [&](auto member) {
                using V = std::remove_cvref_t<decltype(form_.*member)>;
                if constexpr (std::is_same_v<V, bool>) {
                    qobject_cast<QCheckBox*>(w)->setChecked(form_.*member);
                } else {
                    auto* e = qobject_cast<ui::MaskedEdit*>(w);
                    if constexpr (std::is_same_v<V, Money>) e->setValue((form_.*member).toString(2));
                    else if constexpr (std::is_same_v<V, long long>) e->setValue(QString::number(form_.*member));
                    else if constexpr (std::is_same_v<V, QString>) e->setValue(form_.*member);
                    else e->setValue((form_.*member).isValid() ? formatShortDate(form_.*member) : QString());
                }
            },
            field.member);
    }
    // The loop has just written the count as money, such as 12.00; this puts back the plain
    // number, since 1200 cents / 100 = 12.
    if (auto it = fields_.find(QStringLiteral("11f")); it != fields_.end())
        qobject_cast<ui::MaskedEdit*>(it->second)->setValue(QString::number(form_.line11f.cents() / 100));
    updateEnabled();
}

void Print941Window::updateEnabled() {
    auto enable = [this](const QString& label, bool on) {
        if (auto it = fields_.find(label); it != fields_.end()) it->second->setEnabled(on);
    };
    // Sets every field first, by whether the edition reserves it. The calls below then overwrite
    // that state for the labels they name, so their order after this loop matters.
    for (const auto& [label, w] : fields_) w->setEnabled(!isReserved(edition_, label));
    for (const char* l : {"5a_1", "5ai_1", "5aii_1", "5b_1", "5c_1", "5d_1", "5f"}) enable(l, !form_.line4);
    const bool due = balanceDue(form_);
    enable("15", !due);
    enable("15_apply", !due);
    enable("15_refund", !due);
    enable("voucher", due);
    enable("voucher_amount", due);
    // The monthly amounts belong to the monthly schedule, so they open with box 16b alone.
    for (const char* l : {"16_month1", "16_month2", "16_month3"}) enable(l, form_.box16b);
}

// One edit can change totals anywhere on the form, so the whole form is read, derived and
// rewritten. snapshot_ stays as it was, which is how the edit still counts as a change on exit.
void Print941Window::fieldLeft() {
    if (!opened_) return;
    form_ = readFields();
    deriveForm941(form_, edition_);
    writeFields();
}

// Runs after the check box has already changed, so ticked is its new state. Ticking hands the
// choice to chooseDepositBox(). Unticking 16a can be refused, while unticking 16b or 16c just
// recomputes the form.
void Print941Window::depositBoxClick(char box) {
    form_ = readFields();
    const bool ticked = box == 'a' ? form_.box16a : box == 'b' ? form_.box16b : form_.box16c;
    if (box == 'a' && !ticked && !mayUntickUnder2500(form_)) {
        returns::say({QStringLiteral("Line 10 is less than $2500. "), QStringLiteral("Process Federal Form 941"),
                      MsgStyle::Information},
                     this);
        // The widget is already unticked; setting the member lets writeFields() below put the tick
        // back.
        form_.box16a = true;
    } else if (ticked) {
        chooseDepositBox(form_, box);
    }
    deriveForm941(form_, edition_);
    writeFields();
}

void Print941Window::setStatus(returns::CopyState state) {
    // state_ is kept along with the text because cmdCancelClick() bases its exit decision on it.
    // Changing the label alone would leave the two in disagreement.
    state_ = state;
    status_->setText(returns::copyStatusText(state));
}

// The print and exit buttons are left alone, so a locked copy can still be printed and closed. The
// frame is raised because it shares its place in the window with other widgets that could cover
// it.
void Print941Window::showLocked(bool locked) {
    tabs_->setVisible(!locked);
    control<QPushButton>(QStringLiteral("cmdExtract"))->setVisible(!locked);
    control<QPushButton>(QStringLiteral("cmdApply"))->setVisible(!locked);
    lockFrame_->setVisible(locked);
    if (locked) lockFrame_->raise();
}

void Print941Window::refillPrepFields() {
    // Reads the screen first; otherwise typing not yet held in form_ would be lost when the fields
    // are rewritten.
    form_ = readFields();
    fillPreparerFields(form_, context_.employer);
    writeFields();
}

// Returns true only after the copy is stored. The designee check comes before the database is
// opened, so a refused form writes nothing. On each failure the user is told here, and snapshot_
// and the status stay untouched, so the changes still count as unsaved.
bool Print941Window::save() {
    form_ = readFields();
    deriveForm941(form_, edition_);
    const returns::DesigneeFields d{form_.designee, form_.designeeName, form_.designeePin, form_.designeePhone};
    if (auto problem = returns::designeeProblem(rules().designee, rules().formCaption, d)) {
        returns::say(*problem, this);
        return false;
    }
    try {
        data::Database db = returns::openReturnsDatabase();
        // Tries an update first and inserts when no row was there to update. A consolidated copy
        // is never inserted from here: a missing row is reported and the save fails.
        if (!updateForm941(db, copyTable(), employer_, quarterEnd_, form_)) {
            if (consolidated()) {
                returns::say({QStringLiteral("Second time - A record for this qtr was NOT found (file empty)"), {},
                              MsgStyle::Ok},
                             this);
                return false;
            }
            insertForm941(db, copyTable(), employer_, quarterEnd_, form_);
        }
    } catch (const data::DbError& e) {
        returns::say({e.userText(), rules().formCaption, MsgStyle::Stop}, this);
        return false;
    }
    // Shows the derived values before the new snapshot is taken; in the other order the snapshot
    // would hold the old totals and an unchanged form would look edited.
    writeFields();
    snapshot_ = readFields();
    setStatus(returns::CopyState::Saved);
    return true;
}

// The result can be dropped because save() reports its own failures and nothing follows.
void Print941Window::cmdApplyClick() { save(); }

// Rebuilds the form from the database and drops what was typed. form_ is replaced only after the
// new form is complete, so a refusal or a database error leaves the current entries on the screen.
void Print941Window::cmdExtractClick() {
    // The question is optional: where the rules hold none, the reset goes ahead at once. Any
    // answer but Yes cancels it.
    if (const auto& q = rules().resetQuestion) {
        if (returns::say(*q, this) != MsgResult::Yes) {
            returns::say(rules().resetCancelled, this);
            return;
        }
    }
    try {
        data::Database db = returns::openReturnsDatabase();
        // The new form comes from stored data and knows nothing of this copy's lock, so the flag
        // is carried across by hand.
        const bool keepLock = form_.locked;
        if (consolidated()) {
            consolidation_ = consolidate941(db, context_.employer.tid, quarterEnd_);
            Form941 f = consolidation_.total;
            f.line16State = context_.depositState;
            fillPreparerFields(f, context_.employer);
            setReturnBoxes(f);
            deriveForm941(f, edition_);
            chooseDepositBox(f, f.line12 < Money::fromDollars(2500) ? 'a' : 'b');
            f.locked = keepLock;
            form_ = f;
        } else {
            Extraction941 x = extractForm941(db, context_);
            if (!x.refusal.empty()) {
                for (const MessageText& m : x.refusal) returns::say(m, this);
                return;
            }
            Form941 f = x.form;
            fillPreparerFields(f, context_.employer);
            f.locked = keepLock;
            form_ = f;
        }
    } catch (const data::DbError& e) {
        returns::say({e.userText(), rules().formCaption, MsgStyle::Stop}, this);
        return;
    }
    writeFields();
    tabs_->setCurrentIndex(0);
    // The consolidated reset is stored straight away, and success is announced only if that
    // worked. An ordinary reset stays on the screen until the user saves it, and differs from
    // snapshot_ wherever the figures changed.
    if (consolidated() && save())
        returns::say({QStringLiteral(" Consolidated Form 941 has been reset."),
                      QStringLiteral(" Process Consolidated Federal Form 941 "), MsgStyle::Information},
                     this);
}

void Print941Window::cmdUnlockClick() {
    form_ = readFields();
    form_.locked = false;
    // save() reads the screen again, so the cleared lock must reach its check box first; otherwise
    // the old tick would be read back and stored.
    writeFields();
    // If the save fails the lock frame stays up. After a successful one the status is set once
    // more, because save() has just marked the copy as Saved.
    if (!save()) return;
    showLocked(false);
    setStatus(returns::CopyState::Unlocked);
}

// Prints what is on the screen, saved or not. The derived values go into form_ but are neither
// written back to the fields nor stored, so printing does not count as saving.
void Print941Window::cmdPrintClick() {
    form_ = readFields();
    deriveForm941(form_, edition_);
    ui::BusyPointer busy;
    returns::showReturnDocument(composeForm941(form_, context_, consolidated()), this);
}

void Print941Window::cmdCancelClick() {
    // While a preparer or designee frame is open the request is ignored, so the window cannot
    // close underneath it.
    if (prepFrames_->shown()) return;
    // Compares the widgets and not form_, so an entry that no handler has yet picked up still
    // counts as a change.
    const bool changed = !(readFields() == snapshot_);
    // The rules, the state of the copy and the change flag together choose the way out. When the
    // user is asked, any answer other than Save closes the window without storing; answering Save
    // keeps it open if the save fails.
    switch (returns::exitAction(rules(), state_, changed)) {
    case returns::ExitAction::Close: break;
    case returns::ExitAction::SaveAndClose:
        if (!save()) return;  // a refused save keeps the window open
        break;
    case returns::ExitAction::Ask:
        if (returns::exitAnswer(returns::say(rules().saveChangesQuestion, this)) == returns::ExitAnswer::Save &&
            !save())
            return;
        break;
    }
    closeWindow();
}

// Sends the close box through the same checks as the exit button, then reports whether a close was
// in fact requested, so a refused save also stops this way out.
bool Print941Window::closeBoxPressed() {
    cmdCancelClick();
    return closeRequested();
}

}  // namespace ovaft::federal

// ---------------------------------------------------------------- registration

#include "returns/federal/fedrptsel.h"
#include "returns/federal/print941b.h"

namespace ovaft::federal {

namespace {
// Fixes the kind, so that the consolidated window can be created from values and parent alone.
// Registration below passes a class and a name, which leaves no room for a kind; the subclass adds
// no behaviour of its own.
class PrintC941Window : public Print941Window {
public:
    PrintC941Window(returns::FederalReturnValues* values, QWidget* parent)
        : Print941Window(values, parent, Kind::Consolidated) {}
};
}  // namespace

// Ties each window name to the class to create and the type of values it takes. The selection
// window takes its own values type, while the three form windows share FederalReturnValues. The
// two 941 names are the same strings the Print941Window constructor hands to its base.
void registerForm941Windows() {
    ui::registerWindowClass<FedRptSelWindow, employers::FederalSelectionValues>(QStringLiteral("FEDRPTSEL"));
    ui::registerWindowClass<Print941Window, returns::FederalReturnValues>(QStringLiteral("PRINT941"));
    ui::registerWindowClass<PrintC941Window, returns::FederalReturnValues>(QStringLiteral("PRINTC941"));
    ui::registerWindowClass<Print941BWindow, returns::FederalReturnValues>(QStringLiteral("PRINT941B"));
}

}  // namespace ovaft::federal
