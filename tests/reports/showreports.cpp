// Shows a report window over a small sample database and saves a picture of
// it, for looking at the windows as a person would:
//   showreports TLR|WTR|AUDIT <tab> [details] <out.png>
#include "fixture.h"
#include "reports/taxliabilityreport.h"
#include "reports/withheldtaxreport.h"
#include "ui/application.h"
#include "ui/grid.h"
#include "ui/messages.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

using namespace ovaft;
using reports::testing::Person;
using reports::testing::ReportDb;
using reports::testing::usd;

namespace {
// Answers each message box with Ok at once, so that no hint or warning holds up the picture by
// waiting for a person.
class SilentPresenter : public ui::MessagePresenter {
public:
    int present(const ui::MessageBoxRequest&, QWidget*) override { return ui::MsgResult::Ok; }
};

// Fills a first quarter of weekly pay for five employees. Thirteen Fridays run from 01/01/21 to
// 03/26/21, the same day as the employer's DTLMT. Four employees get 13 records and the fifth gets
// 8, which makes 60.
void sample(ReportDb& db) {
    db.addEmployer(QStringLiteral("NJ"), {{"DTLMT", QStringLiteral("2021-03-26")}, {"ER_SUI_FLG", QStringLiteral("Y")},
                                          {"ER_SUI_PCT", QStringLiteral("0.028")}, {"ER_SUI_UPL", QStringLiteral("36200")},
                                          {"EE_SUI_FLG", QStringLiteral("Y")}, {"EE_SUI_UPL", QStringLiteral("36200")},
                                          {"EE_SUI_PCT", QStringLiteral("0.00425")}, {"EE_SIT_FLG", QStringLiteral("Y")}});
    const char* names[][2] = {{"Adams", "Ann"}, {"Baker", "Bob"}, {"Chavez", "Carla"}, {"Dunn", "Dev"}, {"Evans", "Eve"}};
    for (int e = 1; e <= 5; ++e) {
        Person p;
        p.eeno = e;
        p.last = QString::fromLatin1(names[e - 1][0]);
        p.first = QString::fromLatin1(names[e - 1][1]);
        // The number is padded to two digits to give nine in all: employee 3 becomes 123456703.
        p.ssn = QStringLiteral("1234567%1").arg(e, 2, 10, QLatin1Char('0'));
        p.sex = e % 2 ? QStringLiteral("F") : QStringLiteral("M");
        p.withheld = {{QStringLiteral("SIT"), Money()}, {QStringLiteral("SUI"), Money::fromDollars(36200)}};
        if (e == 5) p.hired = QDate(2021, 2, 1);
        db.addEmployee(p);
        for (int w = 0; w < 13; ++w) {
            // Pay rises by 150 dollars per employee, from 950 for the first to 1550 for the fifth,
            // so rows are easy to tell apart.
            payroll::PayAmounts a = ReportDb::wages(Money::fromDollars(800 + 150 * e));
            a.sit = a.sui = a.fit;
            a.fitwh = Money::fromDollars(60 + 10 * e);
            // The two taxes reach whole cents differently. On a base of 950.00, 6.2 percent is
            // 58.90 exactly, while 1.45 percent is 13.775 and is cut to 13.77, not rounded up.
            a.sswh = (a.ss * *Rate::parse(QStringLiteral("0.062"))).roundedHalfAwayFromZero(2);
            a.mcwh = (a.mc * *Rate::parse(QStringLiteral("0.0145"))).truncated(2);
            a.sitwh = Money::fromCents(2150 + e * 100);
            a.suiwh = Money::fromCents(340 + e * 10);
            // Employee 5 was hired on 02/01/21, so the first five weeks are skipped and the first
            // pay falls on 02/05/21.
            if (e == 5 && w < 5) continue;
            db.addPay(e, QDate(2021, 1, 1).addDays(7 * w), a, 1000);
        }
    }
}
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ui::prepareApplication(app);
    if (argc < 4) return 2;
    const QString kind = QString::fromLatin1(argv[1]);
    // Text that is not a number turns into 0, which picks the first tab.
    const int tab = QString::fromLatin1(argv[2]).toInt();
    const bool details = argc > 4 && QString::fromLatin1(argv[3]) == QLatin1String("details");
    // Made absolute before the current directory moves to the database's folder below. Resolved
    // later, a relative name would put the picture there.
    const QString out = QDir::current().absoluteFilePath(QString::fromLatin1(argv[argc - 1]));
    ui::setMessagePresenter(std::make_unique<SilentPresenter>());
    ReportDb db;
    sample(db);
    QDir::setCurrent(QFileInfo(db.path()).path());

    std::unique_ptr<ui::Window> w;
    employers::EmployerReportValues lv{QStringLiteral("0001"), QStringLiteral("Acme Tools"), QStringLiteral("R"),
                                       QStringLiteral("123456789"), QStringLiteral("NJ"), QStringLiteral("0005")};
    employers::WithheldReportValues wv{QStringLiteral("0001"), QStringLiteral("Acme Tools"), QStringLiteral("R"),
                                       QStringLiteral("123456789"), QStringLiteral("NJ"), QStringLiteral("0005"),
                                       kind == QLatin1String("AUDIT") ? QStringLiteral("1") : QStringLiteral("0")};
    // TLR opens the liability window. Any other word opens the withheld window, and AUDIT differs
    // from WTR just by the flag set above.
    if (kind == QLatin1String("TLR")) w = std::make_unique<reports::TaxLiabilityReportWindow>(&lv);
    else w = std::make_unique<reports::WithheldTaxReportWindow>(&wv);
    w->load();
    auto* tabs = w->findChild<QTabWidget*>();
    tabs->setCurrentIndex(tab);
    if (details) {
        // The rows are selected before the buttons are pressed because the pay details belong to
        // the selected employee. Row 1 is the second one.
        for (auto* g : tabs->currentWidget()->findChildren<ui::Grid*>()) g->selectRow(1);
        for (auto* b : tabs->currentWidget()->findChildren<QPushButton*>())
            if (b->text() == QLatin1String("Show Employee Pay Details")) b->click();
    }
    w->show();
    // The delay gives the event loop time to lay out and paint the window. Where the screen grab
    // comes back empty or tiny, the window draws itself into the picture instead.
    QTimer::singleShot(1200, [&] {
        QPixmap shot = w->screen()->grabWindow(w->winId());
        if (shot.isNull() || shot.width() < 10) shot = w->grab();
        shot.save(out);
        app.quit();
    });
    return app.exec();
}
