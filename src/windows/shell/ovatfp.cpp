/*
 * Builds and runs the main window: the employer list, its menus, and the two frames for third
 * party designee and paid preparer. load restores the stored order and fills the list, and
 * fillList rereads it from the database after changes. Handlers pass the chosen employer to other
 * windows through programValues and, for the employer window, an EmployerWindowValues that is read
 * back afterwards. Buttons are disabled before another window or a frame opens, and enableButtons
 * works out from the frames and the row count which may come back, so a frame must be hidden
 * before it is called.
 */
#include "windows/shell/ovatfp.h"

#include "core/programvalues.h"
#include "data/database.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/masks.h"
#include "ui/messages.h"
#include "windows/shell/ovshutdown.h"
#include "returns/common/preparerid.h"
#include "returns/common/starterprep.h"
#include "windows/shell/startupcheck.h"
#include "windows/shell/windowvalues.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

#include <exception>

namespace ovaft::shell {
using namespace returns;

namespace {

using ui::ControlKind;
using ui::ControlSpec;
using ui::DisplayMask;
namespace MsgStyle = ui::MsgStyle;

// The messages of this window, with their blanks as the user has always seen them.
namespace text {
// Shown by load on each opening while cfgstatus is "0".
const QString setupReminder = QStringLiteral(
    "Please click on 'Setup' (in the menu above) and then click 'State Setup Options.' On the configuration panel "
    "that appears, enter the ID for your state. Set the State's parameters the way you want them, and click "
    "'save.' This message will no longer appear after you have updated the State's settings. ");
const QString setupReminderCaption = QStringLiteral("Program Setup is not complete.");
// The %1 becomes 941 or 943 from formNumber; with the All filter this message is not reached.
const QString filterReset = QStringLiteral(
    " 'Employer types' on the menu bar is currenty set to show only %1 employers. Employer types will now be reset to "
    "show 'all' employer types. Re-check the list to ensure the employer does not already exist. ");
const QString filterResetCaption = QStringLiteral("Employer Maintenance");
// For an add window that raised the employer count although the key it left behind finds no row.
const QString newEmployerNotFound = QStringLiteral("New Employer record not found ");
const QString selectToDelete = QStringLiteral("Select the employer you want to delete");
const QString selectToShow = QStringLiteral("Select the employer you want to show");
const QString employeesExist = QStringLiteral("Cannot delete - Employees Exist.");
const QString employerNotFound = QStringLiteral("Employer record not found ");
const QString prepIdMissing = QStringLiteral(" Database table missing for Preparer ID");
const QString prepIdMissingCaption = QStringLiteral("Feneral Forms Select");
// The %1 is the menu or button wording from functionName, so the user reads what was clicked and
// not a unit name.
const QString notAvailable = QStringLiteral("'%1' is not available in this build of the program.");
}  // namespace text

const QString kLblMain =
    QStringLiteral("Select Employer and click 'Show Employer Details'  or double click on Employer.");
const QString kTpText = QStringLiteral(
    "This information prints on all Federal Forms when the checkbox on a form is checked to print Third Party "
    "Designee.  Change as necessary. ");
const QString kPPrepText = QStringLiteral(
    "The information below prints on Federal Forms when the checkbox to print Paid Preparer's information is "
    "checked. Change as necessary. ");

ControlSpec label(const QString& name, const QString& caption, ui::Twips at, const QString& parent = {},
                  ui::FontSpec font = {}) {
    ControlSpec s{name, ControlKind::Label, caption, at, parent, font};
    return s;
}
ControlSpec button(const QString& name, const QString& caption, ui::Twips at, const QString& parent = {}) {
    return ControlSpec{name, ControlKind::Button, caption, at, parent};
}
// An input field always carries a mask, which also sets how many characters or digits it takes.
ControlSpec edit(const QString& name, ui::Twips at, DisplayMask mask, const QString& parent) {
    ControlSpec s{name, ControlKind::Edit, {}, at, parent};
    s.mask = mask;
    return s;
}

// Positions and sizes are in twips, 1440 to the inch, and those of a control with a parent count
// from that parent's corner. Each group stands before the controls that name it as parent. The
// names are the keys buildWindow and the handlers look controls up by, so a renamed control must
// be renamed there too.
std::vector<ControlSpec> controlTable() {
    const ui::FontSpec bold975{QStringLiteral("MS Sans Serif"), 9.75, true};
    const ui::FontSpec plain975{QStringLiteral("MS Sans Serif"), 9.75, false};
    const ui::FontSpec mainFont{QStringLiteral("Times New Roman"), 12, true};
    std::vector<ControlSpec> t = {
        label(QStringLiteral("LblMain"), kLblMain, {1080, 120, 6570, 600}, {}, mainFont),
        label(QStringLiteral("filterlabel"), {}, {7920, 540, 1980, 270}),
        ControlSpec{QStringLiteral("sfEmployer"), ControlKind::Grid, {}, {360, 810, 9810, 5310}},
        label(QStringLiteral("Loading"), QStringLiteral("Opening ..."), {800, 1080, 3585, 270}, {}, bold975),
        label(QStringLiteral("NoEmployersFoundMsg"), {}, {1890, 1350, 5490, 270}, {}, plain975),
        button(QStringLiteral("cmdAddEmployer"), QStringLiteral("Add New Employer"), {900, 6390, 2250, 360}),
        button(QStringLiteral("cmdShowEmployer"), QStringLiteral("Show Employer Details"), {3330, 6390, 2250, 360}),
        button(QStringLiteral("cmdDeleteEr"), QStringLiteral("Delete Employer"), {5760, 6390, 2250, 360}),
        button(QStringLiteral("cmdCancel"), QStringLiteral("Exit/Close"), {9450, 6800, 990, 360}),

        ControlSpec{QStringLiteral("TPFrame"), ControlKind::Group, QStringLiteral("Third Party Designee"),
                    {5760, 0, 4500, 3990}},
        label(QStringLiteral("TPText"), kTpText, {120, 270, 4260, 870}, QStringLiteral("TPFrame")),
        label(QStringLiteral("lblTPName"), QStringLiteral("Third party designee's name"), {120, 1260, 2400, 255},
              QStringLiteral("TPFrame")),
        label(QStringLiteral("lblTPName20"), QStringLiteral("[20 char]"), {2640, 1260, 900, 255},
              QStringLiteral("TPFrame")),
        edit(QStringLiteral("ioTPName"), {120, 1530, 3360, 315}, DisplayMask::text(20), QStringLiteral("TPFrame")),
        label(QStringLiteral("lblTPPhone"), QStringLiteral("Phone number"), {120, 2010, 1500, 255},
              QStringLiteral("TPFrame")),
        edit(QStringLiteral("ioTPPhone"), {120, 2280, 1800, 315}, DisplayMask::phone(), QStringLiteral("TPFrame")),
        label(QStringLiteral("lblTPPin"), QStringLiteral("PIN"), {2160, 2010, 500, 255}, QStringLiteral("TPFrame")),
        label(QStringLiteral("lblTPPin5"), QStringLiteral("[5 char]"), {2700, 2010, 900, 255},
              QStringLiteral("TPFrame")),
        edit(QStringLiteral("ioTPPin"), {2160, 2280, 900, 315}, DisplayMask::text(5), QStringLiteral("TPFrame")),
        button(QStringLiteral("PrepSave"), QStringLiteral("Apply/Save"), {600, 3240, 1500, 360},
               QStringLiteral("TPFrame")),
        button(QStringLiteral("PrepQuit"), QStringLiteral("Exit/Close"), {2400, 3240, 1500, 360},
               QStringLiteral("TPFrame")),

        ControlSpec{QStringLiteral("PPrepFrame"), ControlKind::Group, QStringLiteral("Paid Preparer"),
                    {5490, 10, 4770, 6120}},
        label(QStringLiteral("PPrepText"), kPPrepText, {120, 270, 4530, 690}, QStringLiteral("PPrepFrame")),
        label(QStringLiteral("lblPPrepName"), QStringLiteral("Paid preparer's name  [30 char]"),
              {120, 1020, 3000, 255}, QStringLiteral("PPrepFrame")),
        edit(QStringLiteral("ioPPrepName"), {120, 1275, 4500, 315}, DisplayMask::text(30),
             QStringLiteral("PPrepFrame")),
        label(QStringLiteral("lblPPrepFirmName"), QStringLiteral("Firm's name [40 char]"), {120, 1650, 3000, 255},
              QStringLiteral("PPrepFrame")),
        edit(QStringLiteral("ioPPrepFirmName"), {120, 1905, 4500, 315}, DisplayMask::text(40),
             QStringLiteral("PPrepFrame")),
        label(QStringLiteral("lblPPrepStreet"), QStringLiteral("Street [25 char]"), {120, 2280, 3000, 255},
              QStringLiteral("PPrepFrame")),
        edit(QStringLiteral("ioPPrepStreet"), {120, 2535, 4500, 315}, DisplayMask::text(40),
             QStringLiteral("PPrepFrame")),
        label(QStringLiteral("lblPPrepCity"), QStringLiteral("City [25 char]"), {120, 2910, 2700, 255},
              QStringLiteral("PPrepFrame")),
        edit(QStringLiteral("ioPPrepCity"), {120, 3165, 2700, 315}, DisplayMask::text(25),
             QStringLiteral("PPrepFrame")),
        label(QStringLiteral("lblPPrepStateCd"), QStringLiteral("State"), {2940, 2910, 540, 255},
              QStringLiteral("PPrepFrame")),
        edit(QStringLiteral("ioPPrepStateCd"), {2940, 3165, 540, 315}, DisplayMask::text(2),
             QStringLiteral("PPrepFrame")),
        label(QStringLiteral("lblPPrepZip"), QStringLiteral("ZIP "), {3600, 2910, 1020, 255},
              QStringLiteral("PPrepFrame")),
        edit(QStringLiteral("ioPPrepZip"), {3600, 3165, 1020, 315}, DisplayMask::digits(5),
             QStringLiteral("PPrepFrame")),
        label(QStringLiteral("lblPPrepEIN"), QStringLiteral("EIN"), {120, 3540, 1500, 255},
              QStringLiteral("PPrepFrame")),
        edit(QStringLiteral("ioPPrepEIN"), {120, 3795, 1500, 315}, DisplayMask::ein(), QStringLiteral("PPrepFrame")),
        label(QStringLiteral("lblPPrepPhone"), QStringLiteral("Phone"), {1800, 3540, 1900, 255},
              QStringLiteral("PPrepFrame")),
        edit(QStringLiteral("ioPPrepPhone"), {1800, 3795, 1900, 315}, DisplayMask::phone(),
             QStringLiteral("PPrepFrame")),
        ControlSpec{QStringLiteral("fraPPrepID"), ControlKind::Group, QStringLiteral("Preparer's ID"),
                    {120, 4170, 3000, 930}, QStringLiteral("PPrepFrame")},
        ControlSpec{QStringLiteral("btnPPrepSSN"), ControlKind::Option, QStringLiteral("SSN"), {120, 270, 780, 255},
                    QStringLiteral("fraPPrepID")},
        ControlSpec{QStringLiteral("btnPPrepPTIN"), ControlKind::Option, QStringLiteral("PTIN"),
                    {120, 600, 780, 255}, QStringLiteral("fraPPrepID")},
        edit(QStringLiteral("ioPPrepSSN"), {1000, 240, 1740, 315}, DisplayMask::ssn(), QStringLiteral("fraPPrepID")),
        edit(QStringLiteral("ioPPrepPTIN"), {1000, 240, 1740, 315}, DisplayMask::text(9),
             QStringLiteral("fraPPrepID")),
        ControlSpec{QStringLiteral("ioPPrepSelfYN"), ControlKind::CheckBox, QStringLiteral("Check if self- employed."),
                    {120, 5160, 3000, 285}, QStringLiteral("PPrepFrame")},
        button(QStringLiteral("PPrepSave"), QStringLiteral("Apply/Save"), {600, 5580, 1500, 360},
               QStringLiteral("PPrepFrame")),
        button(QStringLiteral("PPrepCancel"), QStringLiteral("Exit/Close"), {2520, 5580, 1500, 360},
               QStringLiteral("PPrepFrame")),
    };
    // What starts hidden: the two status labels until a handler needs them, both frames so that
    // frameShown is false at first, and the PTIN field because it lies at the very place of the
    // SSN field.
    for (ControlSpec& s : t) {
        if (s.name == QLatin1String("Loading") || s.name == QLatin1String("NoEmployersFoundMsg") ||
            s.name == QLatin1String("TPFrame") || s.name == QLatin1String("PPrepFrame") ||
            s.name == QLatin1String("ioPPrepPTIN"))
            s.visible = false;
        // The default button answers Enter, so Enter on the list opens the current employer.
        if (s.name == QLatin1String("cmdShowEmployer")) s.isDefault = true;
    }
    return t;
}

// Column order and widths follow addListFields in mainlist.cpp, field by field. The handlers fetch
// cells by these names: TPYR for the kind, and ERRRN for the employer's key, padded to four digits
// such as "0012".
std::vector<ui::GridColumn> gridColumns() {
    return {{QStringLiteral("N1"), 30, QStringLiteral("EMPLOYER")},
            {QStringLiteral("TID"), 12, QStringLiteral("EIN")},
            {QStringLiteral("TPYR"), 1, QStringLiteral("Type")},
            {QStringLiteral("STFILE_1"), 2, QStringLiteral("Taxing State")},
            {QStringLiteral("ADDR1"), 22, QStringLiteral("Address Line 1 ")},
            {QStringLiteral("STR"), 22, QStringLiteral("Address Line 2")},
            {QStringLiteral("CITY"), 22, QStringLiteral("City")},
            {QStringLiteral("ST_STATE"), 2, QStringLiteral("State")},
            {QStringLiteral("ZIP"), 5, QStringLiteral("Zip Code")},
            {QStringLiteral("ZIP4"), 4, QStringLiteral("Zip Code Ext")},
            {QStringLiteral("ERRRN"), 4, QStringLiteral("Er RRN")}};
}

QString filterText(EmployerTypeFilter f) {
    switch (f) {
    case EmployerTypeFilter::Regular: return QStringLiteral("Regular [941] Employers");
    case EmployerTypeFilter::Agricultural: return QStringLiteral("Agricultural [943] Employers");
    case EmployerTypeFilter::All: break;
    }
    return QStringLiteral("ALL Employers");
}

QString formNumber(EmployerTypeFilter f) {
    // All would also come out as 941, so callers rule All out before asking.
    return f == EmployerTypeFilter::Agricultural ? QStringLiteral("943") : QStringLiteral("941");
}

QString noEmployersText(EmployerTypeFilter f) {
    if (f == EmployerTypeFilter::All) return QStringLiteral("no employers found");
    return QStringLiteral("no ") + formNumber(f) + QStringLiteral(" employers found");
}

// What the user clicked to reach a window this build may not carry.
QString functionName(const QString& unit) {
    if (unit == QLatin1String("EMPLOYER")) return QStringLiteral("Show Employer Details");
    if (unit == QLatin1String("EMPLOYERADD")) return QStringLiteral("Add New Employer");
    if (unit == QLatin1String("STATECONFIG")) return QStringLiteral("State Setup Options");
    if (unit == QLatin1String("TRANSFERDBF")) return QStringLiteral("Transfer Payroll from Last Year");
    if (unit == QLatin1String("OVBACKUP")) return QStringLiteral("Backup");
    if (unit == QLatin1String("OVRESTORE")) return QStringLiteral("Restore");
    // A unit without its own wording is shown under its unit name, as RECONCILE is in a failure
    // message.
    return unit;
}

// Each action opens the database anew and lets go of it at the end of its block, so no connection
// is held while the list just sits on the screen. Callers catch DbError from the opening together
// with that of the query.
data::Database openDatabase() { return data::Database::open(databasePath()); }

// The hourglass over this window while a window it opened is on top: that
// window has its own pointer, so an application-wide busy pointer would
// stay over it the whole time it is open.
class WindowBusy {
public:
    // The pointer is set back by the destructor, so it returns on every way out of the block, an
    // exception included.
    explicit WindowBusy(QWidget* window) : window_(window) { window_->setCursor(Qt::WaitCursor); }
    ~WindowBusy() { window_->unsetCursor(); }
    // A copy would restore the pointer a second time, and too early if the copy died first.
    WindowBusy(const WindowBusy&) = delete;
    WindowBusy& operator=(const WindowBusy&) = delete;

private:
    QWidget* window_;
};

// A saved field is padded to its column; shown without the padding, so the
// user can type on at its end.
QString fieldText(const QString& stored) {
    // Only blanks at the end go: "SMITH & CO   " becomes "SMITH & CO", inner and leading blanks
    // stay, and a field of nothing but blanks becomes empty.
    qsizetype end = stored.size();
    while (end > 0 && stored.at(end - 1) == u' ') --end;
    return stored.left(end);
}

}  // namespace

OvatfpWindow::OvatfpWindow(QWidget* parent) : ui::Window(QStringLiteral("OVATFP"), parent) {
    buildWindow();
}

void OvatfpWindow::buildWindow() {
    // The menus must exist before load runs, because orderItem and typeItem look their items up by
    // name.
    buildMenus();
    setTwipsSize(10620, 8200);
    // Creates the controls of the table; the lookups by name below depend on it having run.
    build(controlTable());
    sfEmployer_ = control<ui::Grid>(QStringLiteral("sfEmployer"));
    sfEmployer_->setColumns(gridColumns());
    filterlabel_ = control<QLabel>(QStringLiteral("filterlabel"));
    loading_ = control<QLabel>(QStringLiteral("Loading"));
    noEmployersFoundMsg_ = control<QLabel>(QStringLiteral("NoEmployersFoundMsg"));
    cmdAddEmployer_ = control<QPushButton>(QStringLiteral("cmdAddEmployer"));
    cmdShowEmployer_ = control<QPushButton>(QStringLiteral("cmdShowEmployer"));
    cmdDeleteEr_ = control<QPushButton>(QStringLiteral("cmdDeleteEr"));
    cmdCancel_ = control<QPushButton>(QStringLiteral("cmdCancel"));
    setEscapeButton(cmdCancel_);  // Esc is Exit/Close
    tpFrame_ = control<QGroupBox>(QStringLiteral("TPFrame"));
    pPrepFrame_ = control<QGroupBox>(QStringLiteral("PPrepFrame"));
    ioPPrepSSN_ = control<ui::MaskedEdit>(QStringLiteral("ioPPrepSSN"));
    ioPPrepPTIN_ = control<ui::MaskedEdit>(QStringLiteral("ioPPrepPTIN"));
    btnPPrepSSN_ = control<QRadioButton>(QStringLiteral("btnPPrepSSN"));
    btnPPrepPTIN_ = control<QRadioButton>(QStringLiteral("btnPPrepPTIN"));
    ioPPrepSelfYN_ = control<QCheckBox>(QStringLiteral("ioPPrepSelfYN"));

    // The frames lie over the list and the buttons, and hide what is below them.
    for (QGroupBox* frame : {tpFrame_, pPrepFrame_}) {
        // A child widget is normally see-through in Qt, so without its own background the list
        // would show between the frame's fields.
        frame->setAutoFillBackground(true);
        // Puts the frame above its sibling controls, whatever their place in the control table.
        frame->raise();
    }

    connect(cmdShowEmployer_, &QPushButton::clicked, this, [this] { cmdShowEmployerClick(); });
    // The row number of the signal is not used; the handler reads the grid's selected row, the
    // same as for the button.
    connect(sfEmployer_, &ui::Grid::rowDoubleClicked, this, [this](int) { cmdShowEmployerClick(); });
    connect(cmdAddEmployer_, &QPushButton::clicked, this, [this] { cmdAddEmployerClick(); });
    connect(cmdDeleteEr_, &QPushButton::clicked, this, [this] { cmdDeleteErClick(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancelClick(); });
    connect(control<QPushButton>(QStringLiteral("PrepSave")), &QPushButton::clicked, this, [this] { prepSaveClick(); });
    connect(control<QPushButton>(QStringLiteral("PrepQuit")), &QPushButton::clicked, this, [this] { prepQuitClick(); });
    connect(control<QPushButton>(QStringLiteral("PPrepSave")), &QPushButton::clicked, this,
            [this] { pPrepSaveClick(); });
    connect(control<QPushButton>(QStringLiteral("PPrepCancel")), &QPushButton::clicked, this,
            [this] { pPrepCancelClick(); });
    // The clicked signal comes from the user's click and not from setChecked, which is why
    // mnuPaidPreparerClick calls preparerIdOptionClick itself after setting an option.
    connect(btnPPrepSSN_, &QRadioButton::clicked, this, [this] { preparerIdOptionClick(); });
    connect(btnPPrepPTIN_, &QRadioButton::clicked, this, [this] { preparerIdOptionClick(); });
}

void OvatfpWindow::buildMenus() {
    QMenuBar* bar = menuBar();
    QMenu* types = ui::addMenu(bar, QStringLiteral("mnuEmployerTypes"), QStringLiteral("Employer Types"));
    QMenu* sequence = ui::addSubmenu(types, QStringLiteral("mnuEmployerSequence"), QStringLiteral("Employer Sequence"));
    // The object names given here are the ones orderItem and typeItem search for. The three order
    // items and the three type items are the ones markOnly later ticks, one in each set.
    QAction* alpha = ui::addMenuItem(sequence, QStringLiteral("mnuAlphabetic"), QStringLiteral("Alphabetic"), true, true);
    QAction* ein = ui::addMenuItem(sequence, QStringLiteral("mnuEin"), QStringLiteral("EIN (SSN)"), true);
    QAction* entry = ui::addMenuItem(sequence, QStringLiteral("mnuEntry"), QStringLiteral("Entry sequence"), true);
    QAction* all = ui::addMenuItem(types, QStringLiteral("mnuAll"), QStringLiteral("All (941, 943)"), true, true);
    QAction* regular = ui::addMenuItem(types, QStringLiteral("mnuRegular"), QStringLiteral("Regular (941)"), true);
    QAction* agri = ui::addMenuItem(types, QStringLiteral("mnuAgricultural"), QStringLiteral("Agricultural (943)"), true);

    QMenu* file = ui::addMenu(bar, QStringLiteral("mnuFile"), QStringLiteral("File Backup/Restore"));
    QAction* backup = ui::addMenuItem(file, QStringLiteral("mnuBackup"), QStringLiteral("Backup"));
    QAction* restore = ui::addMenuItem(file, QStringLiteral("mnuRestore"), QStringLiteral("Restore"));

    QMenu* setup = ui::addMenu(bar, QStringLiteral("mnuSetup"), QStringLiteral("Setup"));
    QAction* transfer = ui::addMenuItem(setup, QStringLiteral("mnuTransfer"),
                                        QStringLiteral("Transfer Payroll from Last Year - Windows(R)"));
    QAction* state = ui::addMenuItem(setup, QStringLiteral("mnuStateSetup"), QStringLiteral("State Setup Options"));
    QAction* designee = ui::addMenuItem(setup, QStringLiteral("mnuThirdParty"), QStringLiteral("Third Party Designee"));
    QAction* preparer =
        ui::addMenuItem(setup, QStringLiteral("mnuPaidPreparer"), QStringLiteral("Paid Preparer Information"));

    // Our own tools, after the documented menus.
    QMenu* tools = ui::addMenu(bar, QStringLiteral("mnuTools"), QStringLiteral("Tools"));
    // Needs a selected employer, so it has its own handler instead of going straight to
    // openFromMenu.
    QAction* reconcile = ui::addMenuItem(tools, QStringLiteral("mnuReconcile"), QStringLiteral("Reconcile employer..."));
    connect(reconcile, &QAction::triggered, this, [this] { mnuReconcileClick(); });

    connect(alpha, &QAction::triggered, this, [this] { orderMenuClick(EmployerOrder::ByName); });
    connect(ein, &QAction::triggered, this, [this] { orderMenuClick(EmployerOrder::ByEin); });
    connect(entry, &QAction::triggered, this, [this] { orderMenuClick(EmployerOrder::ByEntry); });
    connect(all, &QAction::triggered, this, [this] { typeMenuClick(EmployerTypeFilter::All); });
    connect(regular, &QAction::triggered, this, [this] { typeMenuClick(EmployerTypeFilter::Regular); });
    connect(agri, &QAction::triggered, this, [this] { typeMenuClick(EmployerTypeFilter::Agricultural); });
    connect(backup, &QAction::triggered, this, [this] { openFromMenu(QStringLiteral("OVBACKUP")); });
    connect(restore, &QAction::triggered, this, [this] { openFromMenu(QStringLiteral("OVRESTORE")); });
    connect(transfer, &QAction::triggered, this, [this] { openFromMenu(QStringLiteral("TRANSFERDBF")); });
    connect(state, &QAction::triggered, this, [this] { openFromMenu(QStringLiteral("STATECONFIG")); });
    connect(designee, &QAction::triggered, this, [this] { mnuThirdPartyClick(); });
    connect(preparer, &QAction::triggered, this, [this] { mnuPaidPreparerClick(); });
}

QAction* OvatfpWindow::orderItem(EmployerOrder order) const {
    switch (order) {
    // Both lookups end with the item of the default choice after the switch, so a value outside
    // the enum still yields an item, Alphabetic here and All in typeItem.
    case EmployerOrder::ByEin: return ui::findMenuItem(this, QStringLiteral("mnuEin"));
    case EmployerOrder::ByEntry: return ui::findMenuItem(this, QStringLiteral("mnuEntry"));
    case EmployerOrder::ByName: break;
    }
    return ui::findMenuItem(this, QStringLiteral("mnuAlphabetic"));
}

QAction* OvatfpWindow::typeItem(EmployerTypeFilter filter) const {
    switch (filter) {
    case EmployerTypeFilter::Regular: return ui::findMenuItem(this, QStringLiteral("mnuRegular"));
    case EmployerTypeFilter::Agricultural: return ui::findMenuItem(this, QStringLiteral("mnuAgricultural"));
    case EmployerTypeFilter::All: break;
    }
    return ui::findMenuItem(this, QStringLiteral("mnuAll"));
}

// ---------------------------------------------------------------- opening

void OvatfpWindow::load() {
    setCaptionFromTitle();
    // Stays empty when the settings cannot be read or Erseq holds a code other than "A", "E" or
    // "F".
    std::optional<EmployerOrder> stored;
    try {
        data::Database db = openDatabase();
        const ListSettings settings = readListSettings(db);
        setupStatus_ = settings.setupStatus;
        stored = orderOfMainCode(settings.order);
    } catch (const data::DbError& e) {
        reportFailure(e);
    }
    if (stored) {
        // A known order is taken over without being written back; fillList at the end of load does
        // the reading.
        employerOrder_ = *stored;
        ui::markOnly(orderItem(*stored), {orderItem(EmployerOrder::ByName), orderItem(EmployerOrder::ByEin),
                                          orderItem(EmployerOrder::ByEntry)});
    } else {
        // The fallback goes through the menu handler, so it also stores "A" in Erseq and the next
        // opening finds a valid order.
        orderMenuClick(EmployerOrder::ByName);
    }
    // The status is compared as text. After a failed read or a missing NextID row it does not come
    // from the table, so no reminder follows from that.
    if (setupStatus_ == QLatin1String("0")) {
        ui::message(text::setupReminder, text::setupReminderCaption, MsgStyle::Information, this);
    }
    // The kind filter starts as All every time the window opens.
    employerTypeFilter_ = EmployerTypeFilter::All;
    ui::markOnly(typeItem(EmployerTypeFilter::All), {typeItem(EmployerTypeFilter::All),
                                                     typeItem(EmployerTypeFilter::Regular),
                                                     typeItem(EmployerTypeFilter::Agricultural)});
    filterlabel_->setText(filterText(employerTypeFilter_));
    // Runs after order and filter are both settled, since employerListRows is given the two
    // members.
    fillList();
}

// ---------------------------------------------------------------- the list

void OvatfpWindow::applyDocumentedTabOrder() {
    // Each call links one pair, so together they make the chain list, Show, Add, Exit, Delete.
    // This differs from the order on the screen, where Add stands first and Delete comes before
    // Exit.
    setTabOrder(sfEmployer_, cmdShowEmployer_);
    setTabOrder(cmdShowEmployer_, cmdAddEmployer_);
    setTabOrder(cmdAddEmployer_, cmdCancel_);
    setTabOrder(cmdCancel_, cmdDeleteEr_);
}

// Reads the list again with the current order and filter, and brings the labels, menu mark,
// buttons and shared count into line with it. It can be called at any time: the selection moves to
// the first row, so a caller that wants another row selects it afterwards.
void OvatfpWindow::fillList() {
    noEmployersFoundMsg_->hide();
    // Reset first, so that the count does not describe the old rows while the new ones are read.
    listRowCount_ = 0;
    filterlabel_->setText(filterText(employerTypeFilter_));
    noEmployersFoundMsg_->setText(noEmployersText(employerTypeFilter_));
    // The mark is set from employerOrder_ on each fill, so menu and list agree even when a caller
    // did not touch the menu.
    ui::markOnly(orderItem(employerOrder_), {orderItem(EmployerOrder::ByName), orderItem(EmployerOrder::ByEin),
                                             orderItem(EmployerOrder::ByEntry)});

    // The new rows are read whole before they replace the old ones in the
    // grid; a failed read leaves the list empty.
    TextRows rows;
    try {
        data::Database db = openDatabase();
        rows = employerListRows(db, employerOrder_, employerTypeFilter_);
    } catch (const data::DbError& e) {
        // The failure does not end the method: rows is still empty, so the code below shows the
        // "no employers" text, disables the row buttons and sets the count to 0.
        sfEmployer_->clearRows();
        reportFailure(e);
    }
    // The empty state is set up first and undone below when rows have arrived, so an empty list
    // needs no branch of its own.
    noEmployersFoundMsg_->show();
    setRowButtons(false);
    sfEmployer_->setRows(std::move(rows));
    listRowCount_ = sfEmployer_->rows();
    if (listRowCount_ > 0) {
        noEmployersFoundMsg_->hide();
        setRowButtons(true);
    }
    // cmdAddEmployerClick compares this count before and after the add window. It counts filtered
    // rows, which is the full number there because adding is allowed under All only.
    programValues().employerCount = listRowCount_;
    // The first employer is the current one, so Enter or "Show Employer
    // Details" right after a fill opens the row the list shows as current.
    if (listRowCount_ > 0) sfEmployer_->selectRow(0);
}

void OvatfpWindow::appendListRow(const EmployerListRow& row) {
    noEmployersFoundMsg_->hide();
    setRowButtons(true);
    // listFields builds the same texts as a fill does. The row goes to the end and is not
    // selected, and the shared employerCount is left as it is, because the caller got here by
    // seeing it rise.
    sfEmployer_->addRow(listFields(row));
    listRowCount_ = sfEmployer_->rows();
}

// Asks whether the frames would be visible inside this window, so the answer holds even while the
// window itself is not on the screen, as a plain isVisible would not.
bool OvatfpWindow::frameShown() const { return tpFrame_->isVisibleTo(this) || pPrepFrame_->isVisibleTo(this); }

void OvatfpWindow::setRowButtons(bool listHasRows) {
    // The menus stay in use while a frame is shown; the buttons rest until it closes.
    const bool enable = listHasRows && !frameShown();
    // Show and Delete work on a selected row, so they depend on the list having one; Add and Exit
    // are handled in enableButtons.
    cmdShowEmployer_->setEnabled(enable);
    cmdDeleteEr_->setEnabled(enable);
}

// With withExit the Exit button goes too, as the frames require: they have their own Exit/Close.
// Calls that open another window leave Exit enabled.
void OvatfpWindow::disableButtons(bool withExit) {
    cmdAddEmployer_->setEnabled(false);
    cmdShowEmployer_->setEnabled(false);
    cmdDeleteEr_->setEnabled(false);
    if (withExit) cmdCancel_->setEnabled(false);
}

void OvatfpWindow::enableButtons() {
    // Works from the present state and does not simply undo disableButtons. If a menu window is
    // opened while a frame is showing, the buttons stay disabled when that window closes, Exit
    // included.
    const bool free = !frameShown();
    cmdAddEmployer_->setEnabled(free);
    setRowButtons(sfEmployer_->rows() > 0);
    cmdCancel_->setEnabled(free);
}

// ---------------------------------------------------------------- opening others

template <typename Values>
void OvatfpWindow::openChild(const QString& unit, Values* values) {
    // The values stay the caller's and are passed by pointer, so the opened window can write its
    // answers into them. Capturing by reference is enough because guardedOpen calls the function
    // before it returns.
    guardedOpen(unit, [&] { ui::openWindow(unit, values, this); });
}

void OvatfpWindow::openChild(const QString& unit) {
    guardedOpen(unit, [&] { ui::openWindow(unit, static_cast<QWidget*>(this)); });
}

// Runs the opening and turns a standard exception into a message naming the function clicked. The
// caller is not told of the failure and goes on as if the window had closed with nothing changed,
// so values it reads back are still those it put in.
void OvatfpWindow::guardedOpen(const QString& unit, const std::function<void()>& open) {
    try {
        open();
    } catch (const std::exception& e) {
        // A window that cannot open must not take the main window with it.
        ui::message(QStringLiteral("'%1' could not be opened: %2").arg(functionName(unit), QString::fromUtf8(e.what())),
                    QString(), MsgStyle::Stop, this);
    }
}

void OvatfpWindow::mnuReconcileClick() {
    const int selected = sfEmployer_->selectedRow();
    // A negative row means nothing is selected, as in an empty list. Without this check the key
    // below would be read from a row that does not exist.
    if (selected < 0) {
        ui::message(QStringLiteral("Select the employer you want to reconcile"), QString(), MsgStyle::Warning, this);
        return;
    }
    // Must be set before the window opens, because openFromMenu passes no values and the employer
    // travels in programValues.
    programValues().currentEmployerKey = sfEmployer_->field(selected, QStringLiteral("ERRRN"));
    openFromMenu(QStringLiteral("RECONCILE"));
}

void OvatfpWindow::openFromMenu(const QString& unit) {
    // Exit stays enabled here; the other three buttons rest until the list has been filled again.
    disableButtons(false);
    openChild(unit);
    // The called window may have changed or replaced the employers.
    fillList();
    // Comes after fillList, since it looks at the number of rows now in the grid.
    enableButtons();
}

// ---------------------------------------------------------------- buttons

void OvatfpWindow::cmdShowEmployerClick() {
    // The button's state stands for the whole action: it is disabled while another window is open,
    // while a frame shows and while the list is empty, and a double click on the grid does not
    // pass through the button.
    if (!cmdShowEmployer_->isEnabled()) return;  // a double click while the list is busy or empty
    const int selected = sfEmployer_->selectedRow();
    if (selected < 0) {
        ui::message(text::selectToShow, QString(), MsgStyle::Warning, this);
        return;
    }
    ProgramValues& pv = programValues();
    pv.employerListPosition = selected;
    EmployerWindowValues values;
    // The row to select at the end: the clicked one, unless the employer window hands back another
    // position with its "N" answer.
    int select = selected;
    {
        WindowBusy busy(this);
        loading_->show();
        disableButtons(false);
        pv.currentEmployerKey = sfEmployer_->field(selected, QStringLiteral("ERRRN"));

        values.listPosition = pv.employerListPosition;
        values.employerKey = pv.currentEmployerKey;
        // Translated on purpose: entry sequence is "F" in this window but "E" in the employer
        // window, and EIN is "E" here but "S" there. The filter goes along too, so that walking
        // there can keep to the employers listed here.
        values.listOrder = employerWindowOrderCode(employerOrder_);
        values.typeFilter = filterCode(employerTypeFilter_);
        values.employerType = sfEmployer_->field(selected, QStringLiteral("TPYR"));
        // Cleared before the call, so an "N" found afterwards can only be an answer from the
        // opened window.
        values.taxIdChange = QString();
        openChild(QStringLiteral("EMPLOYER"), &values);
        // Position and key are both taken back, because the user may have moved to another
        // employer in that window.
        pv.employerListPosition = values.listPosition;
        pv.currentEmployerKey = values.employerKey;
        // "N" spares the rereading and selects the row the window ended on. Anything else,
        // including the empty text left when the window could not open, refills the list and
        // selects the row number clicked before.
        if (values.taxIdChange.text() == QLatin1String("N")) select = pv.employerListPosition;
        else fillList();
    }
    enableButtons();
    loading_->hide();
    // Has to come after fillList, which makes the first row current.
    sfEmployer_->selectRow(select);
}

void OvatfpWindow::cmdAddEmployerClick() {
    // A filtered list could hide an employer that is already entered. The filter is therefore
    // reset and the handler stops, so the user can look through the full list and click Add again.
    if (employerTypeFilter_ != EmployerTypeFilter::All) {
        ui::message(text::filterReset.arg(formNumber(employerTypeFilter_)), text::filterResetCaption,
                    MsgStyle::Warning, this);
        typeMenuClick(EmployerTypeFilter::All);
        return;
    }
    ProgramValues& pv = programValues();
    disableButtons(false);
    loading_->show();
    int countBefore = 0;
    {
        WindowBusy busy(this);
        // Taken before the opening: the add window reports a new employer by raising employerCount
        // and leaving its key in currentEmployerKey. An unchanged count means nothing was added.
        countBefore = pv.employerCount;
        openChild(QStringLiteral("EMPLOYERADD"));
    }
    loading_->hide();
    if (pv.employerCount > countBefore) {
        // The new employer goes last, whatever the order, until the list is filled again.
        std::optional<EmployerListRow> added;
        // Tells a failed read, which has already been reported, from a row that is not there, so
        // the user does not get two messages for one failure.
        bool failed = false;
        try {
            data::Database db = openDatabase();
            // The key is text such as "0012"; toInt reads it as the decimal 12.
            added = findEmployer(db, pv.currentEmployerKey.trimmed().toInt());
        } catch (const data::DbError& e) {
            reportFailure(e);
            failed = true;
        }
        if (added) appendListRow(*added);
        else if (!failed) ui::message(text::newEmployerNotFound, QString(), MsgStyle::Ok, this);
    }
    enableButtons();
}

void OvatfpWindow::cmdDeleteErClick() {
    const int selected = sfEmployer_->selectedRow();
    if (selected < 0) {
        ui::message(text::selectToDelete, QString(), MsgStyle::Warning, this);
        return;
    }
    ProgramValues& pv = programValues();
    // The shared key changes to the selected employer even if the deletion is then refused or
    // cancelled.
    pv.currentEmployerKey = sfEmployer_->field(selected, QStringLiteral("ERRRN"));
    const int number = pv.currentEmployerKey.trimmed().toInt();
    try {
        data::Database db = openDatabase();
        // An employer with employees is refused before any question is asked. This return comes
        // ahead of disableButtons, so the buttons need no restoring.
        if (employerHasEmployees(db, number)) {
            ui::message(text::employeesExist, QString(), MsgStyle::Warning, this);
            return;
        }
        // Keeps the row buttons out of use while the question is open; enableButtons at the end
        // restores them on each path from here, a DbError included.
        disableButtons(false);
        const std::optional<QString> name = employerName(db, number);
        // The row may be gone since the list was read, for instance deleted from another seat. The
        // list is not refilled in that case.
        if (!name) {
            ui::message(text::employerNotFound, QString(), MsgStyle::Ok, this);
        } else if (ui::message(deleteEmployerQuestion(*name), QString(), MsgStyle::Question | MsgStyle::OkCancel,
                               this) == ui::MsgResult::Ok) {
            deleteEmployer(db, number);
            // Refilled only after a confirmed deletion, which moves the selection to the first
            // row; Cancel leaves the list and its selection alone.
            fillList();
        }
    } catch (const data::DbError& e) {
        reportFailure(e);
    }
    enableButtons();
}

void OvatfpWindow::cmdCancelClick() { closeWindow(); }

// ---------------------------------------------------------------- menus

void OvatfpWindow::orderMenuClick(EmployerOrder order) {
    ui::markOnly(orderItem(order), {orderItem(EmployerOrder::ByName), orderItem(EmployerOrder::ByEin),
                                    orderItem(EmployerOrder::ByEntry)});
    // Set before the saving is tried, so a failed save is reported but the list still takes the
    // new order for as long as the window is open.
    employerOrder_ = order;
    try {
        data::Database db = openDatabase();
        storeEmployerOrder(db, order);
    } catch (const data::DbError& e) {
        reportFailure(e);
    }
    fillList();
}

void OvatfpWindow::typeMenuClick(EmployerTypeFilter filter) {
    ui::markOnly(typeItem(filter), {typeItem(EmployerTypeFilter::All), typeItem(EmployerTypeFilter::Regular),
                                    typeItem(EmployerTypeFilter::Agricultural)});
    // Unlike the order, the filter is not stored; it lasts until the window closes.
    employerTypeFilter_ = filter;
    fillList();
}

// ---------------------------------------------------------------- designee and preparer

void OvatfpWindow::prepIdMissing() {
    // The common end for a PrepID row that can be neither read nor saved: after the message the
    // main window itself closes.
    ui::message(text::prepIdMissing, text::prepIdMissingCaption, MsgStyle::Warning, this);
    // The frames are hidden before enableButtons, which would otherwise find one showing and leave
    // the buttons disabled.
    tpFrame_->hide();
    pPrepFrame_->hide();
    enableButtons();
    closeWindow();
}

void OvatfpWindow::mnuThirdPartyClick() {
    // Exit is disabled as well, so while the frame is open it is left by its own two buttons. They
    // restore the rest through enableButtons.
    disableButtons(true);
    // One frame at a time: the two overlap, and what was typed in the other one is dropped
    // unsaved.
    pPrepFrame_->hide();
    std::optional<data::Row> row;
    try {
        data::Database db = openDatabase();
        row = readOrStartPrepId(db, StarterRow::Designee, readStarterPrep());
    } catch (const data::DbError&) {
        // A PrepID table that cannot be read is as good as missing.
    }
    if (!row) {
        prepIdMissing();
        return;
    }
    const DesigneeInfo d = designeeOf(*row);
    // The program's values are brought to the stored ones at each opening, before the user edits
    // anything.
    setProgramDesignee(programValues(), d);
    control<ui::MaskedEdit>(QStringLiteral("ioTPName"))->setValue(fieldText(d.name));
    // Name and PIN are plain text fields and lose their padding; the phone goes to its masked
    // field as stored.
    control<ui::MaskedEdit>(QStringLiteral("ioTPPhone"))->setValue(d.phone);
    control<ui::MaskedEdit>(QStringLiteral("ioTPPin"))->setValue(fieldText(d.pin));
    tpFrame_->show();
}

void OvatfpWindow::prepSaveClick() {
    DesigneeInfo d;
    d.name = control<ui::MaskedEdit>(QStringLiteral("ioTPName"))->value();
    d.phone = control<ui::MaskedEdit>(QStringLiteral("ioTPPhone"))->value();
    d.pin = control<ui::MaskedEdit>(QStringLiteral("ioTPPin"))->value();
    // The shared values take the typed ones before the database is tried, so they are already
    // changed if the save then fails.
    setProgramDesignee(programValues(), d);
    tpFrame_->hide();
    // Stays false both when saveDesignee says so and when a DbError is thrown, so the two cases
    // share the way out through prepIdMissing.
    bool saved = false;
    try {
        data::Database db = openDatabase();
        saved = saveDesignee(db, d);
    } catch (const data::DbError&) {
    }
    if (!saved) {
        prepIdMissing();
        return;
    }
    enableButtons();
}

void OvatfpWindow::prepQuitClick() {
    // Nothing typed is kept: the next opening from the menu reads the row again and fills the
    // fields from it.
    tpFrame_->hide();
    enableButtons();
}

void OvatfpWindow::mnuPaidPreparerClick() {
    // Same course as for the designee: disable, hide the other frame, read the row or give up,
    // then fill the fields and show the frame last, when its contents are complete.
    disableButtons(true);
    tpFrame_->hide();
    std::optional<data::Row> row;
    try {
        data::Database db = openDatabase();
        row = readOrStartPrepId(db, StarterRow::Preparer, readStarterPrep());
    } catch (const data::DbError&) {
    }
    if (!row) {
        prepIdMissing();
        return;
    }
    const PreparerInfo p = preparerOf(*row);
    setProgramPreparer(programValues(), p);
    // One stored value holds either an SSN or a PTIN, and isPtin decides which option and field it
    // belongs to. The other field is emptied, so a number from an earlier opening does not come up
    // when the user switches the option.
    if (isPtin(p.ssnOrPtin)) {
        btnPPrepPTIN_->setChecked(true);
        ioPPrepPTIN_->setValue(fieldText(p.ssnOrPtin));
        ioPPrepSSN_->setValue(QString());
    } else {
        btnPPrepSSN_->setChecked(true);
        ioPPrepSSN_->setValue(p.ssnOrPtin);
        ioPPrepPTIN_->setValue(QString());
    }
    // Called by hand because setChecked does not send the clicked signal that normally brings up
    // the right field.
    preparerIdOptionClick();
    ioPPrepSelfYN_->setChecked(p.selfEmployed);
    control<ui::MaskedEdit>(QStringLiteral("ioPPrepName"))->setValue(fieldText(p.name));
    control<ui::MaskedEdit>(QStringLiteral("ioPPrepFirmName"))->setValue(fieldText(p.firmName));
    control<ui::MaskedEdit>(QStringLiteral("ioPPrepStreet"))->setValue(fieldText(p.street));
    control<ui::MaskedEdit>(QStringLiteral("ioPPrepCity"))->setValue(fieldText(p.city));
    control<ui::MaskedEdit>(QStringLiteral("ioPPrepStateCd"))->setValue(fieldText(p.state));
    // ZIP, EIN and phone have digit masks and are passed on as stored; the free text fields around
    // them lose their padding first.
    control<ui::MaskedEdit>(QStringLiteral("ioPPrepZip"))->setValue(p.zip);
    control<ui::MaskedEdit>(QStringLiteral("ioPPrepEIN"))->setValue(p.ein);
    control<ui::MaskedEdit>(QStringLiteral("ioPPrepPhone"))->setValue(p.phone);
    pPrepFrame_->show();
}

void OvatfpWindow::preparerIdOptionClick() {
    // Both fields share one place in the frame, so exactly one of them is shown. Hiding a field
    // does not clear it: going back to the other option brings its text back.
    const bool ptin = btnPPrepPTIN_->isChecked();
    ioPPrepPTIN_->setVisible(ptin);
    ioPPrepSSN_->setVisible(!ptin);
}

void OvatfpWindow::pPrepSaveClick() {
    PreparerInfo p;
    p.firmName = control<ui::MaskedEdit>(QStringLiteral("ioPPrepFirmName"))->value();
    p.name = control<ui::MaskedEdit>(QStringLiteral("ioPPrepName"))->value();
    p.phone = control<ui::MaskedEdit>(QStringLiteral("ioPPrepPhone"))->value();
    p.ein = control<ui::MaskedEdit>(QStringLiteral("ioPPrepEIN"))->value();
    // Only the field of the chosen option is saved. A number still standing in the hidden field is
    // ignored.
    p.ssnOrPtin = btnPPrepSSN_->isChecked() ? ioPPrepSSN_->value() : ioPPrepPTIN_->value();
    p.street = control<ui::MaskedEdit>(QStringLiteral("ioPPrepStreet"))->value();
    p.city = control<ui::MaskedEdit>(QStringLiteral("ioPPrepCity"))->value();
    p.state = control<ui::MaskedEdit>(QStringLiteral("ioPPrepStateCd"))->value();
    p.zip = control<ui::MaskedEdit>(QStringLiteral("ioPPrepZip"))->value();
    p.selfEmployed = ioPPrepSelfYN_->isChecked();
    // The forms read these values: they follow what is saved.
    setProgramPreparer(programValues(), p);
    // Hidden before the outcome is known, so that enableButtons finds no frame on success; on
    // failure prepIdMissing closes the window anyway.
    pPrepFrame_->hide();
    bool saved = false;
    try {
        data::Database db = openDatabase();
        saved = savePreparer(db, p);
    } catch (const data::DbError&) {
    }
    if (!saved) {
        prepIdMissing();
        return;
    }
    enableButtons();
}

void OvatfpWindow::pPrepCancelClick() {
    // Drops the typed values; the stored row is read again at the next opening.
    pPrepFrame_->hide();
    enableButtons();
}

void OvatfpWindow::reportFailure(const data::DbError& e) {
    // Shows the error's text for the user and returns, so each caller decides how to go on, mostly
    // with an empty or unchanged list.
    ui::message(e.userText(), QString(), MsgStyle::Stop, this);
}

// ---------------------------------------------------------------- registration

void registerShellMainWindows() {
    // A unit registered before the shell (a test's own window) keeps its window.
    if (!ui::isWindowRegistered(QStringLiteral("OVATFP")))
        ui::registerWindowClass<OvatfpWindow>(QStringLiteral("OVATFP"));
    if (!ui::isWindowRegistered(QStringLiteral("OVSHUTDOWN")))
        ui::registerWindowClass<OvshutdownWindow>(QStringLiteral("OVSHUTDOWN"));
    // Windows of other parts of the program register themselves first; until
    // one does, opening it says so instead of doing nothing.
    for (const char* unit : {"EMPLOYER", "EMPLOYERADD", "STATECONFIG", "TRANSFERDBF", "OVBACKUP", "OVRESTORE"}) {
        // A QString of its own for each unit, copied into the function below, which is called long
        // after this loop has ended.
        const QString name = QString::fromLatin1(unit);
        // A window that another part has registered is left alone, so this has to run after those
        // registrations.
        if (ui::isWindowRegistered(name)) continue;
        // The values passed in are ignored and come back untouched. For EMPLOYER the empty
        // taxIdChange makes the list refill, and for EMPLOYERADD the employer count does not rise,
        // so no row is looked for.
        ui::registerWindow(name, [name](const QString&, std::any, QWidget* parent) {
            ui::message(text::notAvailable.arg(functionName(name)), programValues().programTitle, MsgStyle::Information, parent);
        });
    }
}

}  // namespace ovaft::shell
