// Shows one of the employee and pay windows over a small sample database for
// a few seconds, so a screenshot can be taken of it:
//   showwindows EMPLOYEE|EMPLOYEEADD|PAYDETAIL|CONFLICT <seconds>
// CONFLICT saves the employee's Federal card after another connection has
// changed it, so the question of whose values count is on the screen.
#include "windows/employees/employee.h"
#include "windows/employees/employeeadd.h"
#include "windows/payroll/paydetail.h"

#include "core/programvalues.h"
#include "payroll/payrecords.h"
#include "ui/application.h"
#include "ui/messages.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

using namespace ovaft;

namespace {
// Answers message boxes from code while a window is on screen, so none of them waits for a click
// or covers the picture. CONFLICT takes it out again, because there the box is what has to be
// seen.
class SilentPresenter : public ui::MessagePresenter {
public:
    int present(const ui::MessageBoxRequest& box, QWidget*) override {
        // The low four bits of the style tell which buttons the box has. The mask drops the higher
        // bits, so a Yes/No box that carries further style flags still gets Yes; other button sets
        // get Ok.
        return (box.style & 0x0F) == ui::MsgStyle::YesNo ? ui::MsgResult::Yes : ui::MsgResult::Ok;
    }
};

// Builds the database at the given path with one employer, one employee and a quarter of weekly
// pay. The value structs in main repeat these keys, names and rates as text, so a change here has
// to be made there as well.
void sample(const QString& path) {
    data::createDeliveredDatabase(path);
    auto db = data::Database::open(path);
    data::RowValues er(QStringLiteral("ER"));
    er.set(QStringLiteral("RNO"), 1).set(QStringLiteral("N1"), QStringLiteral("Acme Tools")).set(QStringLiteral("TPYR"), QStringLiteral("R"));
    db.insert(er);
    data::RowValues ee(QStringLiteral("EE"));
    // ERNO 1 ties the employee to the employer row whose RNO is 1. The results of Rate::parse are
    // dereferenced without a test, so each rate literal must be one that it accepts.
    ee.set(QStringLiteral("EENO"), 1).set(QStringLiteral("ERNO"), 1).set(QStringLiteral("TPYR"), QStringLiteral("R"))
        .set(QStringLiteral("LN"), QStringLiteral("Adams")).set(QStringLiteral("FN"), QStringLiteral("Ann"))
        .set(QStringLiteral("SSN"), QStringLiteral("123456789")).set(QStringLiteral("TAXST"), QStringLiteral("NJ"))
        .set(QStringLiteral("STR"), QStringLiteral("12 Main St")).set(QStringLiteral("CITY"), QStringLiteral("Newark"))
        .set(QStringLiteral("ST_STATE"), QStringLiteral("NJ")).set(QStringLiteral("ZIP"), QStringLiteral("07102"))
        .set(QStringLiteral("SEX"), QStringLiteral("F")).set(QStringLiteral("CTRY_CODE"), QStringLiteral("Y"))
        .set(QStringLiteral("DOH"), QDate(2015, 3, 1)).set(QStringLiteral("SEPDATE"), QDate(2039, 12, 31))
        .set(QStringLiteral("FUT_FLG"), QStringLiteral("Y")).set(QStringLiteral("FUT_UPL"), Money::fromDollars(7000))
        .set(QStringLiteral("FIT_FLG"), QStringLiteral("Y")).set(QStringLiteral("FIT_WHFLG"), QStringLiteral("Y"))
        .set(QStringLiteral("SST_FLG"), QStringLiteral("Y")).set(QStringLiteral("SST_WHFLG"), QStringLiteral("Y"))
        .set(QStringLiteral("SST_PCT"), *Rate::parse(QStringLiteral("0.062"))).set(QStringLiteral("SST_UPL"), Money::fromDollars(142800))
        .set(QStringLiteral("MED_FLG"), QStringLiteral("Y")).set(QStringLiteral("MED_WHFLG"), QStringLiteral("Y"))
        .set(QStringLiteral("MED_PCT"), *Rate::parse(QStringLiteral("0.0145")))
        .set(QStringLiteral("SUI_FLG"), QStringLiteral("Y")).set(QStringLiteral("SUI_WHFLG"), QStringLiteral("Y"))
        .set(QStringLiteral("SUI_PCT"), *Rate::parse(QStringLiteral("0.003825"))).set(QStringLiteral("SUI_UPL"), Money::fromDollars(36200));
    db.insert(ee);
    // The end date is included: 1 January to 26 March 2021 in steps of seven days gives 13 pay
    // records, 16250 dollars of wages in all. The last of them is the one PAYDETAIL opens by its
    // date.
    for (QDate d(2021, 1, 1); d <= QDate(2021, 3, 26); d = d.addDays(7)) {
        payroll::PayEntry e;
        e.taxableWages = Money::fromDollars(1250);
        e.federalWithheld = Money::fromDollars(140);
        payroll::enterPayRecord(db, 1, d, e, payroll::TaxSwitches::fromTexts("0", "1", "0", "0", "0"));
    }
}
}  // namespace

// Prepares the application and the sample data first, then fills the value structs and runs the
// one window the first argument names. The windows get pointers to these structs, which are locals
// of main and so outlive them.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ui::prepareApplication(app);
    fillProgramValues(programValues());
    ui::setMessagePresenter(std::make_unique<SilentPresenter>());
    // Deletes the folder and the database in it when main ends, so it has to stay in scope for as
    // long as a window runs.
    QTemporaryDir dir;
    // The windows below are handed a value struct and no path. Any relative file name they open is
    // therefore looked up in the temporary folder and not in the folder the program was started
    // from.
    QDir::setCurrent(dir.path());
    sample(dir.filePath(QStringLiteral("ROVUZEDI1.mdb")));
    const QString unit = argc > 1 ? QString::fromLatin1(argv[1]) : QStringLiteral("PAYDETAIL");
    // Without the argument the window stays for three seconds. Text that is not a number turns
    // into 0, which ends the run as soon as events are handled.
    const int seconds = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 3;
    // Set before a window is built, since it can only fire while an event loop is running. If a
    // modal box is open over the window, the active modal widget is that box, and it is the one
    // closed before the exit.
    QTimer::singleShot(seconds * 1000, &app, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
        QApplication::exit(0);
    });

    employers::PayDetailValues pv;
    pv.employeeKey = QStringLiteral("0001");
    pv.mode = QStringLiteral("S");
    // Has to be the date of a record that sample() entered; this is the last one.
    pv.payDate = QStringLiteral("03/26/21");
    pv.employerName = QStringLiteral("Acme Tools");
    pv.firstName = QStringLiteral("Ann");
    pv.lastName = QStringLiteral("Adams");
    pv.ssn = QStringLiteral("123456789");
    pv.taxingState = QStringLiteral("NJ");
    pv.callerCode = QStringLiteral("EE");
    pv.remitsSui = QStringLiteral("1");
    employers::EmployeeValues ev;
    ev.employeeOrder = QStringLiteral("E");
    ev.employerKey = QStringLiteral("0001");
    ev.employeeKey = QStringLiteral("0001");
    ev.employerName = QStringLiteral("Acme Tools");
    ev.employerType = QStringLiteral("R");
    // The list holds the addresses of the members, so the assignment through f changes ev itself.
    for (auto* f : {&ev.remitsFuta, &ev.remitsFit, &ev.remitsSst, &ev.remitsMed, &ev.remitsSit, &ev.remitsSui}) *f = QStringLiteral("1");
    for (auto* f : {&ev.remitsSdi, &ev.remitsOther, &ev.remitsLocal1, &ev.remitsLocal2}) *f = QStringLiteral("0");
    employers::EmployeeAddValues av;
    av.employerName = QStringLiteral("Acme Tools");
    av.taxingState = QStringLiteral("NJ");
    av.employerKey = QStringLiteral("0001");
    for (auto* f : {&av.remitsFuta, &av.remitsFit, &av.remitsSst, &av.remitsMed, &av.remitsSui, &av.fitWithheld,
                    &av.sstWithheld, &av.medWithheld, &av.suiWithheld})
        *f = QStringLiteral("1");
    av.futaRate = QStringLiteral(".006");
    av.futaBase = QStringLiteral("7000.00");
    av.sstRate = QStringLiteral(".062");
    av.sstBase = QStringLiteral("142800.00");
    av.medRate = QStringLiteral(".0145");
    av.suiRate = QStringLiteral(".003825");
    av.suiBase = QStringLiteral("36200.00");

    if (unit == QLatin1String("CONFLICT")) {
        ui::setMessagePresenter(nullptr);  // the real boxes
        employees::EmployeeWindow w(&ev);
        // Three values of one rate meet here: 0.062 from the sample, 0.06 typed into the box and
        // 0.065 written by the second connection. The order matters: the other change must come
        // after the edit and before Apply, or the save would find nothing changed under it.
        QTimer::singleShot(500, &w, [&w, &dir] {
            w.findChild<QTabWidget*>(QStringLiteral("EmployeeTabs"))->setCurrentIndex(1);
            auto* rate = w.findChild<QLineEdit*>(QStringLiteral("ioSST_PCT"));
            rate->setText(QStringLiteral("0.0600"));
            // setText does not emit editingFinished by itself, so the signal a user causes by
            // leaving the box is sent by hand.
            emit rate->editingFinished();
            auto other = data::Database::open(dir.filePath(QStringLiteral("ROVUZEDI1.mdb")));
            // Rates are stored in ten-millionths, so 650000 is 0.065.
            other.exec(QStringLiteral("UPDATE EE SET SST_PCT = 650000 WHERE EENO = 1"));
            w.findChild<QPushButton*>(QStringLiteral("cmdT1Apply"))->click();
        });
        w.run();
    } else if (unit == QLatin1String("EMPLOYEE")) {
        employees::EmployeeWindow w(&ev);
        // An optional third argument picks the tab, counted from 0; the seconds must then be given
        // too. The timer belongs to w and is dropped with it, so the captured reference cannot be
        // used after the window is gone.
        if (argc > 3) QTimer::singleShot(300, &w, [&w, argv] { w.findChild<QTabWidget*>(QStringLiteral("EmployeeTabs"))->setCurrentIndex(QString::fromLatin1(argv[3]).toInt()); });
        w.run();
    } else if (unit == QLatin1String("EMPLOYEEADD")) {
        employees::EmployeeAddWindow w(&av);
        if (argc > 3) QTimer::singleShot(300, &w, [&w, argv] { w.findChild<QTabWidget*>(QStringLiteral("EmployeeAddTabs"))->setCurrentIndex(QString::fromLatin1(argv[3]).toInt()); });
        w.run();
    } else {
        // PAYDETAIL has no test of its own: a name that matches none of the others also ends up
        // here.
        paydetail::PayDetailWindow w(&pv);
        w.run();
    }
    return 0;
}
