/*
 * Drives the main employer window through its menus, buttons and grid, then checks what the user
 * sees, what is stored in the database and what is left in programValues(). The usual path is to
 * put employers into ER, let open() build and load the window, and act on controls by name. A
 * message box is queued with boxes->expect before the step that raises it, together with the
 * answer it gets. Child windows are played by t::RecordingWindows, whose onOpen callback runs
 * while the main window waits and hands results back through the value object, the database or
 * programValues().
 */
#include "windows/shell/ovatfp.h"

#include "shell_fixture.h"
#include "ui/grid.h"
#include "ui/masks.h"
#include "ui/testsupport/drive.h"
#include "ui/testsupport/windowhooks.h"
#include "windows/shell/windowvalues.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSettings>

using namespace ovaft;
using namespace ovaft::shell;
using namespace ovaft::shell::test;
namespace t = ovaft::ui::test;
namespace MsgResult = ui::MsgResult;
namespace MsgStyle = ui::MsgStyle;

namespace {

// open() gives the test ownership of the window, so a test can destroy one and build another on
// the same database, which is how a restart is imitated.
class MainWindow : public WorkingFolder {
protected:
    // The window as OVMAIN opens it: load() fills it before it would show.
    std::unique_ptr<OvatfpWindow> open() {
        auto w = std::make_unique<OvatfpWindow>();
        w->load();
        return w;
    }
    // The grid belongs to the window, so the pointer is good for as long as the window lives. The
    // callers use it without a null check.
    static ui::Grid* grid(const OvatfpWindow& w) { return w.control<ui::Grid>(QStringLiteral("sfEmployer")); }
    // Collects the names in row order, so one comparison checks both which employers pass the
    // filter and how they are sorted.
    static QStringList names(const OvatfpWindow& w) {
        QStringList out;
        for (int i = 0; i < grid(w)->rows(); ++i) out << grid(w)->field(i, QStringLiteral("N1"));
        return out;
    }
    // Reads the database and not the menu, to show that a choice was really stored. The codes met
    // below are A for alphabetic, E for EIN and F for entry order.
    static QString storedOrder() { return db().scalar(QStringLiteral("SELECT Erseq FROM NextID")).toString(); }
};

}  // namespace

TEST_F(MainWindow, OpensWithTitleColumnsAndNoReminderOnceSetUp) {
    addEmployer(1, QStringLiteral("ACME"));
    auto w = open();
    EXPECT_EQ(w->windowTitle(), programValues().programTitle);
    QStringList headings;
    for (int c = 0; c < grid(*w)->columnCount(); ++c) headings << grid(*w)->heading(c);
    EXPECT_EQ(headings, QStringList({"EMPLOYER", "EIN", "Type", "Taxing State", "Address Line 1 ", "Address Line 2",
                                     "City", "State", "Zip Code", "Zip Code Ext", "Er RRN"}));
    // Employer number 1 is shown as the four-digit text 0001. The same form serves as the employer
    // key handed to the other windows.
    EXPECT_EQ(*grid(*w)->row(0), QStringList({"ACME", "12-3456789", "R", "TX", "", "", "AUSTIN", "TX", "78701", "",
                                              "0001"}));
    EXPECT_EQ(t::text(w.get(), "filterlabel"), "ALL Employers");
    EXPECT_TRUE(t::isChecked(w.get(), "mnuAll"));
    EXPECT_TRUE(t::isChecked(w.get(), "mnuAlphabetic"));
    EXPECT_FALSE(t::isVisible(w.get(), "TPFrame"));
    EXPECT_FALSE(t::isVisible(w.get(), "PPrepFrame"));
    EXPECT_FALSE(t::isVisible(w.get(), "Loading"));
    EXPECT_EQ(programValues().employerCount, 1);
    EXPECT_EQ(grid(*w)->selectedRow(), 0);
    // An empty log proves that load() raised no setup reminder.
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(MainWindow, SetUpReminderWhileStateSetupNeverSaved) {
    // With cfgstatus at '0', load() raises the reminder.
    db().exec("UPDATE NextID SET cfgstatus = '0'");
    // This has to be queued before open(), because the box comes up inside load().
    boxes->expect("Please click on 'Setup' (in the menu above) and then click 'State Setup Options.' On the "
                  "configuration panel that appears, enter the ID for your state. Set the State's parameters the way "
                  "you want them, and click 'save.' This message will no longer appear after you have updated the "
                  "State's settings. ",
                  "Program Setup is not complete.", MsgStyle::Information);
    auto w = open();
    // No employer was added, so this also covers the empty list: the two buttons that need a
    // selected row are disabled, while adding stays possible.
    EXPECT_TRUE(t::isVisible(w.get(), "NoEmployersFoundMsg"));
    EXPECT_EQ(t::text(w.get(), "NoEmployersFoundMsg"), "no employers found");
    EXPECT_FALSE(t::isEnabled(w.get(), "cmdShowEmployer"));
    EXPECT_FALSE(t::isEnabled(w.get(), "cmdDeleteEr"));
    EXPECT_TRUE(t::isEnabled(w.get(), "cmdAddEmployer"));
}

TEST_F(MainWindow, HouseholdEmployerOnlyUnderAll) {
    addEmployer(1, QStringLiteral("REGULAR"), QStringLiteral("R"));
    // Type H belongs to neither the 941 nor the 943 filter, so this employer must drop out under
    // both and come back under All.
    addEmployer(2, QStringLiteral("HOUSEHOLD"), QStringLiteral("H"));
    auto w = open();
    EXPECT_EQ(names(*w), QStringList({"HOUSEHOLD", "REGULAR"}));

    t::click(w.get(), "mnuRegular");
    EXPECT_EQ(names(*w), QStringList({"REGULAR"}));
    EXPECT_EQ(t::text(w.get(), "filterlabel"), "Regular [941] Employers");
    EXPECT_TRUE(t::isChecked(w.get(), "mnuRegular"));
    EXPECT_FALSE(t::isChecked(w.get(), "mnuAll"));
    // The count follows the filter: one of the two stored employers is listed, so it is 1 and not
    // 2.
    EXPECT_EQ(programValues().employerCount, 1);

    t::click(w.get(), "mnuAgricultural");
    EXPECT_TRUE(names(*w).isEmpty());
    EXPECT_EQ(t::text(w.get(), "filterlabel"), "Agricultural [943] Employers");
    EXPECT_TRUE(t::isVisible(w.get(), "NoEmployersFoundMsg"));
    // An empty filtered list names the form number, unlike the plain "no employers found" of an
    // unfiltered one.
    EXPECT_EQ(t::text(w.get(), "NoEmployersFoundMsg"), "no 943 employers found");
    EXPECT_FALSE(t::isEnabled(w.get(), "cmdShowEmployer"));
    EXPECT_FALSE(t::isEnabled(w.get(), "cmdDeleteEr"));

    t::click(w.get(), "mnuAll");
    EXPECT_EQ(names(*w), QStringList({"HOUSEHOLD", "REGULAR"}));
    EXPECT_FALSE(t::isVisible(w.get(), "NoEmployersFoundMsg"));
    // The kind filter does not touch the stored order.
    EXPECT_EQ(storedOrder(), "A");
}

TEST_F(MainWindow, OrderIsStoredAndSurvivesARestart) {
    // Numbers and EINs are chosen so that the full list differs in each order: ALPHA, MIKE, ZULU
    // by name, ZULU, ALPHA, MIKE by entry, and ZULU, MIKE, ALPHA by EIN.
    addEmployer(1, QStringLiteral("ZULU"), QStringLiteral("R"), QStringLiteral("100000000"));
    addEmployer(2, QStringLiteral("ALPHA"), QStringLiteral("R"), QStringLiteral("300000000"));
    addEmployer(3, QStringLiteral("MIKE"), QStringLiteral("A"), QStringLiteral("200000000"));
    {
        // The inner block destroys this window before the next one is built, so the second cannot
        // take its order from the first object.
        auto w = open();
        EXPECT_EQ(names(*w), QStringList({"ALPHA", "MIKE", "ZULU"}));
        t::click(w.get(), "mnuRegular");
        t::click(w.get(), "mnuEntry");
        EXPECT_EQ(storedOrder(), "F");
        EXPECT_EQ(names(*w), QStringList({"ZULU", "ALPHA"}));  // the filter stays
        EXPECT_TRUE(t::isChecked(w.get(), "mnuEntry"));
        EXPECT_FALSE(t::isChecked(w.get(), "mnuAlphabetic"));
        t::click(w.get(), "mnuEin");
        EXPECT_EQ(storedOrder(), "E");
        // With MIKE filtered out, entry and EIN order both give ZULU, ALPHA. The stored code is
        // what tells the two apart here.
        EXPECT_EQ(names(*w), QStringList({"ZULU", "ALPHA"}));
        // Leaves a stored order other than alphabetic, so that the reopened window has something
        // to restore.
        t::click(w.get(), "mnuEntry");
    }
    auto again = open();
    EXPECT_TRUE(t::isChecked(again.get(), "mnuEntry"));
    EXPECT_FALSE(t::isChecked(again.get(), "mnuAlphabetic"));
    EXPECT_FALSE(t::isChecked(again.get(), "mnuEin"));
    // The kind filter starts as All again.
    EXPECT_TRUE(t::isChecked(again.get(), "mnuAll"));
    EXPECT_EQ(names(*again), QStringList({"ZULU", "ALPHA", "MIKE"}));
}

TEST_F(MainWindow, AnUnknownStoredOrderBecomesAlphabetic) {
    // 'S' is none of the codes A, E and F. Loading must write A back as well as check the menu
    // item, so that the database and the menu agree.
    db().exec("UPDATE NextID SET Erseq = 'S'");
    auto w = open();
    EXPECT_EQ(storedOrder(), "A");
    EXPECT_TRUE(t::isChecked(w.get(), "mnuAlphabetic"));
    EXPECT_FALSE(t::isChecked(w.get(), "mnuEntry"));
}

TEST_F(MainWindow, ShowEmployerDetailsPassesTheSixValues) {
    addEmployer(1, QStringLiteral("ALPHA"));
    addEmployer(2, QStringLiteral("BRAVO"), QStringLiteral("A"));
    addEmployer(3, QStringLiteral("CHARLIE"));
    auto w = open();
    // Entry order and alphabetic order give the same rows here, so row 1 is BRAVO either way. The
    // click is there to change the order value that gets passed on.
    t::click(w.get(), "mnuEntry");

    t::RecordingWindows windows;
    // Runs in the middle of the click on cmdShowEmployer, which is the one moment when the waiting
    // state of the main window can be seen.
    windows.onOpen("EMPLOYER", [&](const t::RecordingWindows::Call& call, QWidget*) {
        auto* v = call.valuesAs<EmployerWindowValues>();
        // A failed ASSERT returns from this callback and not from the test, so the lines after the
        // click still run.
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->listPosition, 1);
        EXPECT_EQ(v->employerKey.text(), "0002");
        // The letters differ between the two places: entry order is F in NextID.Erseq but E here,
        // and E in Erseq means EIN order. Copying the stored code across unchanged would pass the
        // wrong order.
        EXPECT_EQ(v->listOrder.text(), "E");  // by entry, in the employer window's spelling
        // T is the value passed while the filter stands on All.
        EXPECT_EQ(v->typeFilter.text(), "T");
        EXPECT_EQ(v->employerType.text(), "A");
        // The shared key is already set when the employer window opens, not just after it returns.
        EXPECT_EQ(programValues().currentEmployerKey.text(), "0002");
        // While it is open the main window's buttons rest.
        EXPECT_TRUE(t::isVisible(w.get(), "Loading"));
        EXPECT_FALSE(t::isEnabled(w.get(), "cmdAddEmployer"));
        EXPECT_FALSE(t::isEnabled(w.get(), "cmdShowEmployer"));
        EXPECT_FALSE(t::isEnabled(w.get(), "cmdDeleteEr"));
        // The hourglass is over the main window only: the employer window
        // keeps its own pointer the whole time it is open.
        EXPECT_EQ(w->cursor().shape(), Qt::WaitCursor);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // The user walked on to the next employer.
        v->taxIdChange = QStringLiteral("N");
        v->listPosition = 2;
        v->employerKey = QStringLiteral("0003");
    });
    grid(*w)->selectRow(1);
    t::click(w.get(), "cmdShowEmployer");
    // Without this count, a callback that did not run would leave its checks unmade and unnoticed.
    ASSERT_EQ(windows.count("EMPLOYER"), 1);
    EXPECT_EQ(grid(*w)->selectedRow(), 2);
    EXPECT_EQ(programValues().employerListPosition, 2);
    EXPECT_EQ(programValues().currentEmployerKey.text(), "0003");
    EXPECT_FALSE(t::isVisible(w.get(), "Loading"));
    EXPECT_TRUE(t::isEnabled(w.get(), "cmdAddEmployer"));
    EXPECT_TRUE(t::isEnabled(w.get(), "cmdShowEmployer"));
    EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(MainWindow, ShowEmployerRefillsWhenTheSixthValueIsNotN) {
    addEmployer(1, QStringLiteral("ALPHA"));
    addEmployer(2, QStringLiteral("BRAVO"));
    auto w = open();
    t::RecordingWindows windows;
    windows.onOpen("EMPLOYER", [&](const t::RecordingWindows::Call& call, QWidget*) {
        auto* v = call.valuesAs<EmployerWindowValues>();
        EXPECT_EQ(v->listOrder.text(), "A");
        // Renamed in the employer window; the list must show it.
        db().exec("UPDATE ER SET N1 = 'AARDVARK' WHERE RNO = 2");
        // A position that differs from the selected row, to show that it is not used when the list
        // is refilled.
        v->listPosition = 0;
        v->taxIdChange = QStringLiteral("Y");
    });
    grid(*w)->selectRow(1);
    t::click(w.get(), "cmdShowEmployer");
    EXPECT_EQ(names(*w), QStringList({"AARDVARK", "ALPHA"}));
    // The row number is kept, not the employer. BRAVO was in row 1, but as AARDVARK it sorts to
    // row 0, so the selected row 1 now holds ALPHA.
    EXPECT_EQ(grid(*w)->selectedRow(), 1);  // the row selected before the call
}

TEST_F(MainWindow, DoubleClickAndEnterOpenTheEmployer) {
    addEmployer(1, QStringLiteral("ALPHA"));
    addEmployer(2, QStringLiteral("BRAVO"));
    auto w = open();
    t::RecordingWindows windows;
    QStringList keys;
    windows.onOpen("EMPLOYER", [&](const t::RecordingWindows::Call& call, QWidget*) {
        auto* v = call.valuesAs<EmployerWindowValues>();
        keys << v->employerKey.text();
        // Avoids a refill, so the rows stay put between the steps of this test.
        v->taxIdChange = QStringLiteral("N");
    });
    // Enter in the list presses the default button; after a fill the first
    // employer is the current row.
    w->show();
    grid(*w)->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The event goes straight to the grid, so the step does not rely on the desktop giving the
    // test window the keyboard.
    QApplication::sendEvent(grid(*w), &enter);
    w->hide();
    EXPECT_EQ(keys, QStringList({"0001"}));

    grid(*w)->selectRow(1);
    // The signal is emitted by hand in place of mouse events. The same row is selected first, so
    // the selection and the signal's argument agree.
    emit grid(*w)->rowDoubleClicked(1);
    EXPECT_EQ(keys, QStringList({"0001", "0002"}));

    // Nothing selected: the user is told to pick one.
    grid(*w)->selectRow(-1);
    boxes->expect("Select the employer you want to show", "", MsgStyle::Warning);
    t::click(w.get(), "cmdShowEmployer");
    // Still the two openings from Enter and the double-click: the refused click opened nothing.
    EXPECT_EQ(windows.count("EMPLOYER"), 2);
}

TEST_F(MainWindow, EnterPressesTheFocusedButtonNotTheDefaultOne) {
    addEmployer(1, QStringLiteral("ALPHA"));
    auto w = open();
    t::RecordingWindows windows;
    // Enter should not lead here. The callback stays in place so that a wrong press would end
    // normally and show up in the count below.
    windows.onOpen("EMPLOYER", [&](const t::RecordingWindows::Call& call, QWidget*) {
        call.valuesAs<EmployerWindowValues>()->taxIdChange = QStringLiteral("N");
    });
    w->show();
    // Focus on "Add New Employer": Enter adds, it does not show the selected employer.
    auto* add = t::controlAs<QPushButton>(w.get(), QStringLiteral("cmdAddEmployer"));
    add->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // focusWidget() is the widget that holds the focus within this window, even if the window is
    // not active. The button itself is the fallback when there is none.
    QApplication::sendEvent(w->focusWidget() ? w->focusWidget() : add, &enter);
    w->hide();
    // No callback is set for EMPLOYERADD. The recorder counts the opening all the same.
    EXPECT_EQ(windows.count("EMPLOYERADD"), 1);
    EXPECT_EQ(windows.count("EMPLOYER"), 0);
}

TEST_F(MainWindow, AddNewEmployerWithAFilterResetsItFirst) {
    // A household employer is hidden under both filters, so its return to the list shows that the
    // reset also refilled it.
    addEmployer(1, QStringLiteral("HOUSEHOLD"), QStringLiteral("H"));
    auto w = open();
    t::RecordingWindows windows;
    t::click(w.get(), "mnuAgricultural");
    boxes->expect(" 'Employer types' on the menu bar is currenty set to show only 943 employers. Employer types will "
                  "now be reset to show 'all' employer types. Re-check the list to ensure the employer does not "
                  "already exist. ",
                  "Employer Maintenance", MsgStyle::Warning);
    t::click(w.get(), "cmdAddEmployer");
    // The click is used up by the warning and the reset. The user is meant to look through the
    // full list first and then click again.
    EXPECT_EQ(windows.count("EMPLOYERADD"), 0);
    EXPECT_TRUE(t::isChecked(w.get(), "mnuAll"));
    EXPECT_FALSE(t::isChecked(w.get(), "mnuAgricultural"));
    EXPECT_EQ(names(*w), QStringList({"HOUSEHOLD"}));

    // Takes the same path from the other filter, where the warning must name 941 in place of 943.
    t::click(w.get(), "mnuRegular");
    boxes->expect(" 'Employer types' on the menu bar is currenty set to show only 941 employers. Employer types will "
                  "now be reset to show 'all' employer types. Re-check the list to ensure the employer does not "
                  "already exist. ",
                  "Employer Maintenance", MsgStyle::Warning);
    t::click(w.get(), "cmdAddEmployer");
    EXPECT_EQ(windows.count("EMPLOYERADD"), 0);
}

TEST_F(MainWindow, NewEmployerGoesLastUntilTheNextFill) {
    addEmployer(1, QStringLiteral("MIKE"));
    addEmployer(2, QStringLiteral("ZULU"));
    auto w = open();
    t::RecordingWindows windows;
    windows.onOpen("EMPLOYERADD", [&](const t::RecordingWindows::Call& call, QWidget*) {
        // The add window gets no value object. It reports back through programValues(), with the
        // new key and a raised count.
        EXPECT_FALSE(call.values.has_value());
        EXPECT_TRUE(t::isVisible(w.get(), "Loading"));
        EXPECT_EQ(w->cursor().shape(), Qt::WaitCursor);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        addEmployer(3, QStringLiteral("ALPHA"));
        programValues().currentEmployerKey = QStringLiteral("0003");
        // The raised count is the sign that an employer was added. If it stays the same, the main
        // window treats the visit as cancelled.
        programValues().employerCount += 1;
    });
    t::click(w.get(), "cmdAddEmployer");
    // The new row is put at the end without sorting: ALPHA stands after ZULU although the order is
    // alphabetic.
    EXPECT_EQ(names(*w), QStringList({"MIKE", "ZULU", "ALPHA"}));
    EXPECT_EQ(grid(*w)->field(2, "ERRRN"), "0003");
    EXPECT_FALSE(t::isVisible(w.get(), "Loading"));
    EXPECT_TRUE(t::isEnabled(w.get(), "cmdAddEmployer"));
    EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);

    // Choosing All refills the list even though it is already the current filter, and that moves
    // ALPHA to its sorted place.
    t::click(w.get(), "mnuAll");
    EXPECT_EQ(names(*w), QStringList({"ALPHA", "MIKE", "ZULU"}));
}

TEST_F(MainWindow, AddedEmployerThatCannotBeFoundAndAddingNothing) {
    auto w = open();
    t::RecordingWindows windows;
    windows.onOpen("EMPLOYERADD", [&](const t::RecordingWindows::Call&, QWidget*) {
        // Claims a new employer without storing one. The key 0042 matches no row in ER, so the
        // lookup fails and the box appears.
        programValues().currentEmployerKey = QStringLiteral("0042");
        programValues().employerCount += 1;
    });
    boxes->expect("New Employer record not found ", "", MsgStyle::Ok);
    t::click(w.get(), "cmdAddEmployer");
    EXPECT_EQ(grid(*w)->rows(), 0);

    // Cancelled: the count did not grow, nothing is read or said.
    windows.onOpen("EMPLOYERADD", [](const t::RecordingWindows::Call&, QWidget*) {});
    t::click(w.get(), "cmdAddEmployer");
    EXPECT_EQ(grid(*w)->rows(), 0);
    EXPECT_FALSE(t::isEnabled(w.get(), "cmdShowEmployer"));
    // The log still holds the one box from the first half, so a size of 1 means that the cancelled
    // visit raised none.
    EXPECT_EQ(boxes.boxes().size(), 1u);
}

TEST_F(MainWindow, DeleteRefusesWithEmployeesAndKeepsSavedReturns) {
    addEmployer(1, QStringLiteral("HAS STAFF"));
    addEmployer(2, QStringLiteral("NO STAFF"));
    addEmployee(1, 1);
    // Saved returns for the employer that is about to be deleted. They must outlive its ER row.
    db().exec("INSERT INTO F941 (F941_ERNO, F941_RUNDATE) VALUES (2, '2021-06-30')");
    db().exec("INSERT INTO F940 (ERNO, F940YR) VALUES (2, '2021')");
    auto w = open();

    grid(*w)->selectRow(-1);
    boxes->expect("Select the employer you want to delete", "", MsgStyle::Warning);
    t::click(w.get(), "cmdDeleteEr");

    grid(*w)->selectRow(0);
    // The refusal comes in place of the delete question, so no question is queued for this click.
    boxes->expect("Cannot delete - Employees Exist.", "", MsgStyle::Warning);
    t::click(w.get(), "cmdDeleteEr");
    // The shared key is set to the selected employer even though the delete is refused.
    EXPECT_EQ(programValues().currentEmployerKey.text(), "0001");
    EXPECT_EQ(grid(*w)->rows(), 2);

    grid(*w)->selectRow(1);
    // The question is queued twice with different answers. Cancel has to leave both rows, so that
    // the later removal can be put down to Ok alone.
    boxes->expect(" Delete Employer NO STAFF?", "", MsgStyle::Question | MsgStyle::OkCancel, MsgResult::Cancel);
    t::click(w.get(), "cmdDeleteEr");
    EXPECT_EQ(grid(*w)->rows(), 2);

    boxes->expect(" Delete Employer NO STAFF?", "", MsgStyle::Question | MsgStyle::OkCancel, MsgResult::Ok);
    t::click(w.get(), "cmdDeleteEr");
    EXPECT_EQ(names(*w), QStringList({"HAS STAFF"}));
    EXPECT_EQ(db().scalar("SELECT count(*) FROM ER WHERE RNO = 2").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM F941 WHERE F941_ERNO = 2").toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM F940 WHERE ERNO = 2").toInt(), 1);
    // One employer is left in the list, so the button is usable again after the delete.
    EXPECT_TRUE(t::isEnabled(w.get(), "cmdDeleteEr"));
}

TEST_F(MainWindow, DeleteQuestionCutsALongNameToTwentyFive) {
    // The name has 30 characters, A to Z plus 0123. The first 25 end at Y, and no question mark
    // follows them, whereas the 8 characters of NO STAFF above keep theirs.
    addEmployer(1, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"));
    auto w = open();
    grid(*w)->selectRow(0);
    boxes->expect(" Delete Employer ABCDEFGHIJKLMNOPQRSTUVWXY", "", MsgStyle::Question | MsgStyle::OkCancel,
                  MsgResult::Cancel);
    t::click(w.get(), "cmdDeleteEr");
}

TEST_F(MainWindow, DeleteOfAnEmployerGoneMeanwhile) {
    addEmployer(1, QStringLiteral("GONE"));
    auto w = open();
    // Deleted behind the window's back, after the list was filled. The grid still shows the row,
    // so the window has to notice its absence in the database.
    db().exec("DELETE FROM ER");
    grid(*w)->selectRow(0);
    boxes->expect("Employer record not found ", "", MsgStyle::Ok);
    t::click(w.get(), "cmdDeleteEr");
}

TEST_F(MainWindow, DesigneeStartsFromTheSettingAndSavesTwentyCharacters) {
    {
        // The block ends the life of the QSettings object, whose destructor writes pending changes
        // to the file. The window could otherwise miss the name.
        QSettings ini(QDir::current().filePath("ovaft.ini"), QSettings::IniFormat);
        ini.setValue("starter/designeeName", "CASEY QUINN");
    }
    addEmployer(1, QStringLiteral("ACME"));
    auto w = open();
    t::click(w.get(), "mnuThirdParty");
    EXPECT_TRUE(t::isVisible(w.get(), "TPFrame"));
    for (const char* b : {"cmdAddEmployer", "cmdShowEmployer", "cmdDeleteEr", "cmdCancel"})
        EXPECT_FALSE(t::isEnabled(w.get(), b)) << b;
    // The menus still work, and refilling the list leaves the buttons resting.
    t::click(w.get(), "mnuEntry");
    t::click(w.get(), "mnuRegular");
    // The employer is of type R, so it passes the filter. A filled list would normally enable Show
    // and Delete, which must wait here until the frame is closed.
    EXPECT_EQ(grid(*w)->rows(), 1);
    for (const char* b : {"cmdAddEmployer", "cmdShowEmployer", "cmdDeleteEr", "cmdCancel"})
        EXPECT_FALSE(t::isEnabled(w.get(), b)) << b;
    EXPECT_EQ(t::text(w.get(), "ioTPName"), "CASEY QUINN");
    EXPECT_EQ(t::text(w.get(), "ioTPPhone"), "(524) 983-5797");
    EXPECT_EQ(t::text(w.get(), "ioTPPin"), "97531");
    // Save has not been clicked yet, so this shows that opening the frame already stored the
    // starter row.
    EXPECT_EQ(db().scalar("SELECT TPDesigneeName FROM PrepID").toString(), "CASEY QUINN");
    EXPECT_EQ(programValues().designeeName.trimmed(), "CASEY QUINN");

    // The field holds 20; a longer name pasted in is stored with its first 20.
    auto* name = w->control<ui::MaskedEdit>("ioTPName");
    // Lifts the field's own limit so that all 25 letters, A to Y, reach the saving code. That code
    // must then cut them to 20, ending at T.
    name->setMaxLength(32767);
    name->setText("ABCDEFGHIJKLMNOPQRSTUVWXY");
    t::setText(w.get(), "ioTPPin", "24680");
    t::click(w.get(), "PrepSave");
    EXPECT_FALSE(t::isVisible(w.get(), "TPFrame"));
    EXPECT_EQ(db().scalar("SELECT TPDesigneeName FROM PrepID").toString(), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(db().scalar("SELECT TPDesigneePIN FROM PrepID").toString(), "24680");
    // The phone is stored as bare digits: (524) 983-5797 on screen is 5249835797 in the column.
    EXPECT_EQ(db().scalar("SELECT TPDesigneePhone FROM PrepID").toString().trimmed(), "5249835797");
    EXPECT_EQ(programValues().designeeName.text(), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(programValues().designeePin.text(), "24680");
    for (const char* b : {"cmdAddEmployer", "cmdShowEmployer", "cmdDeleteEr", "cmdCancel"})
        EXPECT_TRUE(t::isEnabled(w.get(), b)) << b;

    // Exit/Close saves nothing.
    t::click(w.get(), "mnuThirdParty");
    t::setText(w.get(), "ioTPPin", "11111");
    t::click(w.get(), "PrepQuit");
    EXPECT_EQ(db().scalar("SELECT TPDesigneePIN FROM PrepID").toString(), "24680");
    // Saving changed the existing row and did not add a second one.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM PrepID").toInt(), 1);
}

TEST_F(MainWindow, PreparerWithAPtinOpensWithPtinSelected) {
    // PPrepSSN holds either kind of number. The leading P of P01234567 makes the window choose
    // PTIN, and the SSN field must then stay empty.
    db().exec("INSERT INTO PrepID (PPrepName, PPrepFirmName, PPrepSSN, PPrepSelfYN, PPrepZip, PPrepEIN) "
              "VALUES ('LEE', 'LEE TAX', 'P01234567', 'N', '78701', '987654321')");
    auto w = open();
    t::click(w.get(), "mnuPaidPreparer");
    EXPECT_TRUE(t::isVisible(w.get(), "PPrepFrame"));
    EXPECT_TRUE(t::isChecked(w.get(), "btnPPrepPTIN"));
    EXPECT_TRUE(t::isVisible(w.get(), "ioPPrepPTIN"));
    EXPECT_FALSE(t::isVisible(w.get(), "ioPPrepSSN"));
    EXPECT_EQ(t::text(w.get(), "ioPPrepPTIN"), "P01234567");
    EXPECT_EQ(t::text(w.get(), "ioPPrepSSN"), "");
    EXPECT_FALSE(t::isChecked(w.get(), "ioPPrepSelfYN"));
    EXPECT_EQ(t::text(w.get(), "ioPPrepEIN"), "98-7654321");
    // The column stores N or Y, while the shared value is "0" for not self-employed.
    EXPECT_EQ(programValues().preparerSelfEmployed.text(), "0");
    EXPECT_EQ(programValues().preparerSsnOrPtin.text(), "P01234567");

    // Switching to SSN saves the SSN field, and the check box sets the flag.
    t::click(w.get(), "btnPPrepSSN");
    EXPECT_TRUE(t::isVisible(w.get(), "ioPPrepSSN"));
    EXPECT_FALSE(t::isVisible(w.get(), "ioPPrepPTIN"));
    // Typed as bare digits, shown with dashes, and stored again without them.
    t::setText(w.get(), "ioPPrepSSN", "123456789");
    EXPECT_EQ(t::text(w.get(), "ioPPrepSSN"), "123-45-6789");
    t::click(w.get(), "ioPPrepSelfYN");
    // The apostrophe would end a quoted SQL string early, so this checks that the text reaches the
    // column whole.
    t::setText(w.get(), "ioPPrepFirmName", "O'NEIL & CO");
    t::click(w.get(), "PPrepSave");
    EXPECT_FALSE(t::isVisible(w.get(), "PPrepFrame"));
    auto row = db().selectOne("SELECT * FROM PrepID", {}, "PrepID");
    EXPECT_EQ(row->text("PPrepSSN"), "123456789");
    EXPECT_EQ(row->text("PPrepSelfYN"), "Y");
    EXPECT_EQ(row->text("PPrepFirmName").trimmed(), "O'NEIL & CO");
    // Fields that were not edited come back from the save with their old content.
    EXPECT_EQ(row->text("PPrepName").trimmed(), "LEE");
    EXPECT_EQ(row->text("PPrepZip").trimmed(), "78701");
    EXPECT_EQ(programValues().preparerFirmName.trimmed(), "O'NEIL & CO");
    EXPECT_TRUE(t::isEnabled(w.get(), "cmdCancel"));

    // Saved padded to the columns, shown again without the padding, so the
    // fields take more typing at their end.
    t::click(w.get(), "mnuPaidPreparer");
    EXPECT_EQ(t::text(w.get(), "ioPPrepName"), "LEE");
    EXPECT_EQ(t::text(w.get(), "ioPPrepFirmName"), "O'NEIL & CO");
    // The city was not given in the INSERT. It must come back as an empty text and not as a field
    // full of blanks.
    EXPECT_EQ(t::text(w.get(), "ioPPrepCity"), "");
    EXPECT_EQ(t::text(w.get(), "ioPPrepSSN"), "123-45-6789");
}

TEST_F(MainWindow, PreparerStarterRowUsesSsnAndCountsAsSelfEmployed) {
    // No PrepID row is inserted beforehand, so the frame has to open on the starter values.
    auto w = open();
    t::click(w.get(), "mnuPaidPreparer");
    EXPECT_EQ(t::text(w.get(), "ioPPrepFirmName"), "ALEX LEE MORROW, L.L.C.");
    EXPECT_EQ(t::text(w.get(), "ioPPrepPhone"), "(524) 983-5797");
    EXPECT_TRUE(t::isChecked(w.get(), "btnPPrepSSN"));
    EXPECT_TRUE(t::isVisible(w.get(), "ioPPrepSSN"));
    EXPECT_TRUE(t::isChecked(w.get(), "ioPPrepSelfYN"));
    t::click(w.get(), "PPrepCancel");
    EXPECT_FALSE(t::isVisible(w.get(), "PPrepFrame"));
    EXPECT_TRUE(t::isEnabled(w.get(), "cmdCancel"));
}

TEST_F(MainWindow, MissingPrepIdTableClosesTheWindow) {
    // The table is gone before open(), and no box is queued until after it: loading must not
    // depend on PrepID, just the two menu items do.
    db().exec("DROP TABLE PrepID");
    for (const char* item : {"mnuThirdParty", "mnuPaidPreparer"}) {
        // A new window for each item, because the first one has already been asked to close.
        auto w = open();
        boxes->expect(" Database table missing for Preparer ID", "Feneral Forms Select", MsgStyle::Warning);
        t::click(w.get(), item);
        EXPECT_TRUE(w->closeRequested()) << item;
        EXPECT_FALSE(t::isVisible(w.get(), "TPFrame"));
        EXPECT_FALSE(t::isVisible(w.get(), "PPrepFrame"));
    }
}

TEST_F(MainWindow, MenuWindowsAreOpenedAndTheListReadAgain) {
    addEmployer(1, QStringLiteral("ALPHA"));
    auto w = open();
    t::RecordingWindows windows;
    for (const char* unit : {"STATECONFIG", "TRANSFERDBF", "OVBACKUP", "OVRESTORE"}) {
        windows.onOpen(unit, [](const t::RecordingWindows::Call& call, QWidget*) {
            EXPECT_FALSE(call.values.has_value());
            // Each visit adds one employer. Taking the highest RNO plus one avoids reusing a
            // number.
            addEmployer(static_cast<int>(db().scalar("SELECT max(RNO) FROM ER").toInt() + 1), QStringLiteral("NEW"));
        });
    }
    for (const char* item : {"mnuStateSetup", "mnuTransfer", "mnuBackup", "mnuRestore"}) t::click(w.get(), item);
    EXPECT_EQ(windows.units(), QStringList({"STATECONFIG", "TRANSFERDBF", "OVBACKUP", "OVRESTORE"}));
    // One employer at the start and one from each of the four windows make 5, provided the list is
    // read again after the last visit.
    EXPECT_EQ(grid(*w)->rows(), 5);
    EXPECT_EQ(programValues().employerCount, 5);
}

TEST_F(MainWindow, ToolsReconcileOpensForTheSelectedEmployer) {
    addEmployer(1, QStringLiteral("ALPHA"));
    addEmployer(2, QStringLiteral("BETA"));
    auto w = open();
    t::RecordingWindows windows;
    QString key;
    windows.onOpen("RECONCILE", [&key](const t::RecordingWindows::Call& call, QWidget*) {
        EXPECT_FALSE(call.values.has_value());
        // Copied while the window is open, to show that the key was set before opening it.
        key = programValues().currentEmployerKey;
    });
    grid(*w)->selectRow(-1);
    boxes->expect("Select the employer you want to reconcile", "", MsgStyle::Warning);
    t::click(w.get(), "mnuReconcile");
    // With no row selected, the warning is all that happens.
    EXPECT_TRUE(windows.units().isEmpty());
    grid(*w)->selectRow(1);
    t::click(w.get(), "mnuReconcile");
    EXPECT_EQ(windows.units(), QStringList({"RECONCILE"}));
    EXPECT_EQ(key, grid(*w)->field(1, QStringLiteral("ERRRN")));
}

TEST_F(MainWindow, WindowsNotInThisBuildSaySo) {
    // No RecordingWindows is used in this test, so the program's own registration decides which
    // windows can be opened.
    registerShellMainWindows();
    auto w = open();
    boxes->expect("'Transfer Payroll from Last Year' is not available in this build of the program.", programValues().programTitle,
                  MsgStyle::Information);
    t::click(w.get(), "mnuTransfer");
    boxes->expect("'Add New Employer' is not available in this build of the program.", programValues().programTitle,
                  MsgStyle::Information);
    t::click(w.get(), "cmdAddEmployer");
    // The buttons must be released even when the window could not be opened.
    EXPECT_TRUE(t::isEnabled(w.get(), "cmdAddEmployer"));
}

TEST_F(MainWindow, ExitCloseAndEscape) {
    auto w = open();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    t::click(w.get(), "mnuThirdParty");  // a frame is shown: Esc does nothing
    QApplication::sendEvent(w.get(), &esc);
    EXPECT_FALSE(w->closeRequested());
    // Closing the frame gives Esc its effect back, so the same event now closes the window.
    t::click(w.get(), "PrepQuit");
    QApplication::sendEvent(w.get(), &esc);
    EXPECT_TRUE(w->closeRequested());

    // A second window is needed because closeRequested() is already true on the first.
    auto other = open();
    t::click(other.get(), "cmdCancel");
    EXPECT_TRUE(other->closeRequested());
}
