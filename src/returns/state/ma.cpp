/*
 * Builds the three-tab window of the Massachusetts form and moves values between its fields and
 * one MaDet record, det_, while the arithmetic stays in the maXxx functions and leaveMaLine.
 * startLines fills the record from the employer row, applyComputation puts a computed quarter into
 * it, showLines writes it to the fields and takeLines reads them back. quarter_ is the other
 * shared state: it decides which of lines F and G can be typed, which captions they carry and how
 * a left line recomputes. It therefore has to be set before the record or the captions are worked
 * out.
 */
#include "returns/state/ma.h"

#include "returns/period/quarters.h"
#include "returns/state/statewindowparts.h"
#include "ui/grid.h"
#include "ui/masks.h"
#include "ui/messages.h"

#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

namespace ovaft::state {

using ui::ControlKind;
using ui::ControlSpec;
using ui::DisplayMask;

namespace {

const QString kTitle = QStringLiteral("MA DET Unemployment Ins. FORM -1 Rev 11-21-02");
// Appended to captions both when the tabs are built and when applyQuarterRule replaces them, so a
// new text keeps the same dotted end.
const QString kLeader = QStringLiteral(" . . . . . . :");

QString s(const char* latin1) { return QString::fromLatin1(latin1); }

// Ties an edit field to its amount in MaDet and to the line whose leaving recomputes others, so
// that showing, reading and leaving can all loop over one table.
struct LineField {
    const char* field;
    Money MaDet::*line;
    MaLine left;
};
// The order is that of the form's lines A to J, not of the field numbers: ioPartA05 is line D and
// ioPartA04 is line E. buildTabs uses the same index for this table and its captions, so the two
// must stay in step.
const LineField kLineFields[] = {
    {"ioPartA01", &MaDet::a, MaLine::A}, {"ioPartA02", &MaDet::b, MaLine::B}, {"ioPartA03", &MaDet::c, MaLine::C},
    {"ioPartA05", &MaDet::d, MaLine::D}, {"ioPartA04", &MaDet::e, MaLine::E}, {"ioPartA06", &MaDet::f, MaLine::F},
    {"ioPartA07", &MaDet::g, MaLine::G}, {"ioPartA08", &MaDet::h, MaLine::H}, {"ioPartA09", &MaDet::i, MaLine::I},
    {"ioPartA10", &MaDet::j, MaLine::J},
};

const QString kInstructions = QStringLiteral(
    "1.  Select the quarter and click \"Recalculate\".\n"
    "2.  Adjust the report due date when it differs.\n"
    "3.  Review and adjust the amounts on the DET tab.\n"
    "4.  Print the report from the Payroll Details tab.");
const QString kDetailsNote = QStringLiteral(
    "The Payroll Details tab shows the employees used for the totals, and holds the title, telephone and "
    "signature date that print on the form.");

}  // namespace

MaWindow::MaWindow(employers::EmployerReportValues* values, QWidget* parent)
    : StateReportWindow(values,
                        {QStringLiteral("MA"), kTitle, QStringLiteral("MATabs"),
                         {QStringLiteral("Instructions "), QStringLiteral("DET and Unemployment Insurance (UI) Information"),
                          QStringLiteral("Payroll Details")},
                         false, false},
                        parent) {
    buildTabs();
}

// Places the controls tab by tab and connects them last, because control() can only look up what
// buildControls has already registered.
void MaWindow::buildTabs() {
    QWidget* p0 = tabPage(0);
    QWidget* p1 = tabPage(1);
    QWidget* p2 = tabPage(2);
    const ProgramValues& v = programValues();

    ControlSpec org{s("cbOrgType"), ControlKind::Combo, QString(), {3120, 3735, 2400, 315}};
    org.items = maOrganisationTypes();
    std::vector<ControlSpec> a{
        stateLabel(s("lblInstructions"), kInstructions, {240, 180, 5500, 1500}),
        stateLabel(s("lblInstructions2"), kDetailsNote, {240, 1740, 5500, 900}),
        stateLabel(s("lblMAUIID"), s("DET Account #"), {240, 3300, 2760, 255}),
        stateEdit(s("ioMAUIID"), {3120, 3255, 1500, 315}, DisplayMask::digits(8)),
        stateLabel(s("lblOrgType"), s("Select Type of Organization "), {240, 3780, 2760, 255}),
        org,
        stateButton(s("cmdNext0"), s("Next ->"), {8760, 5460, 1215, 375}),
    };
    ui::buildControls(p0, a, controls());
    addQuarterFrame();

    std::vector<ControlSpec> b = monthCountControls(240, 120);
    struct LineLabel {
        const char* letter;
        const char* captionName;
        QString caption;
    };
    // Lines B and E have no caption here because each has a small field in the middle of its text;
    // the loop below builds them by index. F, G and H start with the texts of quarter 1, which is
    // also the initial quarter_.
    const LineLabel lines[] = {
        {"A. ", "lblPartA01", s("Total Gross Wages paid this quarter") + kLeader},
        {"B. ", nullptr, {}},
        {"C. ", "lblPartA03", s("Wages subject to contribution (subtract Line B from Line A)") + kLeader},
        {"D. ", "lblPartA05", maTrainingCaption(v.workforceTrainingFundRate) + kLeader},
        {"E. ", nullptr, {}},
        {"F. ", "FTEXT", maQuarterRule(1).fText + kLeader},
        {"G. ", "GTEXT", maQuarterRule(1).gText + kLeader},
        {"H. ", "HTEXT", s("Gross Payments due [Line D + Line E]") + kLeader},
        {"I. ", "lblPartA09", s("DET Approved Credit Amount") + kLeader},
        {" J. ", "lblPartA10", s("Total Payment Due [Line H minus Line I]") + kLeader},
    };
    int y = 840;
    for (size_t k = 0; k < std::size(lines); ++k) {
        // The label name takes the first letter after trimming, so " J. " with its leading blank
        // still gives lblLineJ.
        const LineLabel& l = lines[k];
        b.push_back(stateLabel(QStringLiteral("lblLine") + QString::fromLatin1(l.letter).trimmed().left(1), s(l.letter),
                               {240, y, 420, 255}));
        // Index 1 is line B, with the wage base inside its caption, and index 4 is line E, with
        // the contribution rate inside. Inserting a line above either one means changing these
        // numbers.
        if (k == 1) {
            addInlineField(b,
                           {s("lblPartA02"), s("Payments this quarter in excess of "), 2760, s("ioPartA04Upl"), DisplayMask::money(9, 0), s("lblPartA02b"),
                            s("since January 1") + kLeader},
                           720, y);
        } else if (k == 4) {
            addInlineField(b,
                           {s("lblPartA04"), s("UI Contribution (Line C x  "), 2160, s("ioPartA04Rate"), DisplayMask::rate(7, 5), s("lblPartA04b"),
                            s("]") + kLeader},
                           720, y);
        } else {
            b.push_back(stateLabel(s(l.captionName), l.caption, {720, y, 6600, 255}));
        }
        b.push_back(stateEdit(s(kLineFields[k].field), {7440, y - 45, 1800, 315}, DisplayMask::money(11, 0),
                              ui::Align::Right));
        y += 420;
    }
    b.push_back(stateButton(s("cmdNext1"), s("Next ->"), {8760, 5460, 1215, 375}));
    ui::buildControls(p1, b, controls());

    std::vector<ControlSpec> c{
        {s("sfEEC"), ControlKind::Grid, QString(), {120, 120, 9960, 3960}},
        stateLabel(s("lblCTitle"), s("Title"), {240, 4260, 1800, 255}),
        stateEdit(s("ioCTitle"), {2160, 4215, 3000, 315}, DisplayMask::text(20)),
        stateLabel(s("lblCPhone"), s("Telephone No. "), {240, 4680, 1800, 255}),
        stateEdit(s("ioCPhone"), {2160, 4635, 1800, 315}, DisplayMask::phone()),
        stateLabel(s("lblSigDate"), s("Signature Date"), {240, 5100, 1800, 255}),
        stateEdit(s("ioSigDate"), {2160, 5055, 1200, 315}, DisplayMask::text(8)),
        stateButton(s("cmdPrintDET"), s("Print Massachusetts DET Unemployment Insurance Contribution Report"),
                    {240, 5460, 7200, 375}),
        stateButton(s("cmdNext2"), s("Next ->"), {8760, 5460, 1215, 375}),
    };
    ui::buildControls(p2, c, controls());
    finishTabs({control<QPushButton>(s("cmdPrintDET"))});
    // The record, employer and quarter are read when the page is composed, not when the button is
    // connected, so the print shows the latest values.
    connect(control<QPushButton>(s("cmdPrintDET")), &QPushButton::clicked, this,
            [this] { print([this] { return composeMaDet({&det_, &*employer_, quarter_}); }); });
    // Each handler keeps its own copy of the line but reads quarter_ when it runs, so a field left
    // after a new computation follows that computation's quarter.
    for (const LineField& l : kLineFields) {
        const MaLine left = l.left;
        onLeave(s(l.field), [this, left] { leaveMaLine(det_, left, quarter_); });
    }
}

// Index 1 is the entry that maStart puts into the record, "Corporation". The two must agree, since
// takeLines later overwrites the record with whatever the combo box shows.
void MaWindow::startLines(const StateEmployer& employer) {
    det_ = maStart(employer, programValues());
    control<QComboBox>(s("cbOrgType"))->setCurrentIndex(1);
}

void MaWindow::applyComputation(const StateQuarter& range) {
    // The quarter comes from the end of the range, so a range across two quarters follows the
    // rules of the later one. Both calls below depend on it.
    quarter_ = period::quarterOf(programValues(), range.to);
    applyMaComputation(det_, computation_, *employer_, quarter_);
    applyQuarterRule();
}

// Brings captions and locks in line with quarter_. In quarter 3, for example, F opens for the
// previous deferral, G is locked and its caption says that no deferral is available.
void MaWindow::applyQuarterRule() {
    const MaQuarterRule& rule = maQuarterRule(quarter_);
    control<QLabel>(s("FTEXT"))->setText(rule.fText + kLeader);
    control<QLabel>(s("GTEXT"))->setText(rule.gText + kLeader);
    control<QLabel>(s("HTEXT"))->setText(rule.hText + kLeader);
    // A locked field is both disabled and read-only, and both are undone together when a later
    // quarter opens it again. Only F also has its focus policy switched; G keeps the one it was
    // built with.
    auto lock = [this](const char* name, bool editable, bool outOfTabOrder) {
        auto* e = control<ui::MaskedEdit>(s(name));
        e->setEnabled(editable);
        e->setReadOnly(!editable);
        if (outOfTabOrder) e->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
    };
    lock("ioPartA06", rule.fEditable, true);
    lock("ioPartA07", rule.gEditable, false);
}

// The organisation and the signature date are not written here, so what the user chose or typed
// for them stays in the controls.
void MaWindow::showLines() {
    for (const LineField& l : kLineFields) control<ui::MaskedEdit>(s(l.field))->setText(ui::moneyText(det_.*(l.line), 0));
    showMonthCounts(det_.months);
    control<ui::MaskedEdit>(s("ioPartA04Rate"))->setText(ui::rateText(det_.rate, 5));
    control<ui::MaskedEdit>(s("ioPartA04Upl"))->setText(det_.wageBase.toString(0));
    control<ui::MaskedEdit>(s("ioMAUIID"))->setValue(det_.account);
    control<ui::MaskedEdit>(s("ioCTitle"))->setText(det_.title);
    control<ui::MaskedEdit>(s("ioCPhone"))->setValue(det_.phone);
}

// The reverse of showLines, with amounts taken in whole dollars. The rate and the wage base are
// not read back: they stay as the employer row gave them, whatever the two small fields show.
void MaWindow::takeLines() {
    for (const LineField& l : kLineFields)
        det_.*(l.line) = takeAmount(control<ui::MaskedEdit>(s(l.field)), det_.*(l.line), 0);
    takeMonthCounts(det_.months);
    det_.account = control<ui::MaskedEdit>(s("ioMAUIID"))->value();
    det_.organisation = control<QComboBox>(s("cbOrgType"))->currentText();
    det_.title = control<ui::MaskedEdit>(s("ioCTitle"))->text().trimmed();
    det_.phone = control<ui::MaskedEdit>(s("ioCPhone"))->value();
    det_.signatureDate = control<ui::MaskedEdit>(s("ioSigDate"))->text();
}

void registerMaWindow() { ui::registerWindowClass<MaWindow, employers::EmployerReportValues>(QStringLiteral("MA")); }

}  // namespace ovaft::state
