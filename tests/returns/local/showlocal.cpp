// Shows the local tax report window over a small sample database and saves
// a picture of it, for looking at the window as a person would:
//   showlocal NY|PA <tab> [mta|mta2|details] <out.png>
#include "localfixture.h"
#include "returns/local/localpa.h"
#include "ui/application.h"
#include "ui/grid.h"
#include "ui/masks.h"
#include "ui/messages.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

using namespace ovaft;
using local::testing::LocalDb;
using local::testing::usd;
using local::testing::Worker;

namespace {
// Answers each message box with OK, including the question about the preloaded dates, so that
// loading goes on to the calculation without waiting for a person.
class SilentPresenter : public ui::MessagePresenter {
public:
    int present(const ui::MessageBoxRequest&, QWidget*) override { return ui::MsgResult::Ok; }
};
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ui::prepareApplication(app);
    if (argc < 4) return 2;
    const QString state = QString::fromLatin1(argv[1]);
    const int tab = QString::fromLatin1(argv[2]).toInt();
    // With exactly three arguments the last one is the picture's path, so the extra word is read
    // only when there is a fourth.
    const QString extra = argc > 4 ? QString::fromLatin1(argv[3]) : QString();
    // Made absolute now, because the current folder is switched to the temporary database folder
    // further down. A relative path would end up there and be deleted on exit.
    const QString out = QDir::current().absoluteFilePath(QString::fromLatin1(argv[argc - 1]));
    ui::setMessagePresenter(std::make_unique<SilentPresenter>());
    LocalDb db;
    db.addEmployer(state);
    const char* names[][3] = {{"Adams", "Ann", "SCRANTON"}, {"Baker", "Bob", ""}, {"Chavez", "Carla", "SCRANTON"},
                              {"Dunn", "Dev", "ERIE"}, {"Evans", "Eve", "ERIE"}};
    for (int e = 0; e < 5; ++e) {
        Worker w;
        w.last = QString::fromLatin1(names[e][0]);
        w.first = QString::fromLatin1(names[e][1]);
        w.ssn = QStringLiteral("1234567%1").arg(e, 2, 10, QLatin1Char('0'));
        w.local1 = QString::fromLatin1(names[e][2]);
        w.mctmt = e != 1;
        const int eeno = db.addWorker(w);
        // Six paydays two weeks apart, from 01/08/21 to 03/19/21, all within the first quarter
        // that the window is set to.
        for (int p = 0; p < 6; ++p) {
            // From 30000 for the first employee to 40000 for the fifth. Without Baker, who is not
            // flagged, the quarter's MCTMT wages are 6 x 142500 = 855000, in the highest rate
            // tier.
            const Money wages = Money::fromDollars(30000 + 2500 * e);
            db.pay(eeno, QDate(2021, 1, 8).addDays(14 * p),
                   {{"FIT", wages}, {"FITWH", Money::fromDollars(3000)}, {"SS", wages}, {"MC", wages},
                    {"LO1", wages}, {"LO1WH", (wages * *Rate::parse(QStringLiteral("0.01"))).truncated(2)},
                    {"SIT", wages}, {"SITWH", usd("812.40")}});
        }
    }
    QDir::setCurrent(db.folder());
    // The window gets a pointer to these values, so they are declared before it and outlive it.
    employers::EmployerReportValues v{QStringLiteral("0001"), QStringLiteral("Hudson Freight"), QStringLiteral("R"),
                                      QStringLiteral("131234567"), state, QStringLiteral("0005")};
    local::LocalPaWindow w(&v);
    w.load();
    auto* tabs = w.findChild<QTabWidget*>(QStringLiteral("LocalTabs"));
    w.findChild<ui::MaskedEdit*>(QStringLiteral("ioReportDateTO"))->setText(QStringLiteral(" 03/31/21"));
    tabs->setCurrentIndex(tab);
    if (extra.startsWith(QLatin1String("mta"))) {
        // Recalculates first, since the window was loaded before the end date was changed.
        w.findChild<QPushButton*>(QStringLiteral("cmdReset"))->click();
        w.findChild<QPushButton*>(QStringLiteral("cmdMTA305"))->click();
        w.findChild<QTabWidget*>(QStringLiteral("MTATabs"))->setCurrentIndex(extra == QLatin1String("mta2") ? 1 : 0);
    }
    if (extra == QLatin1String("details")) {
        // A row must be selected, or the button only asks for an employee.
        w.findChild<ui::Grid*>(QStringLiteral("sfEmployee"))->selectRow(1);
        w.findChild<QPushButton*>(QStringLiteral("cmdShowPayrecs"))->click();
    }
    w.show();
    // The delay lets the event loop show and paint the window before the picture is taken.
    QTimer::singleShot(1200, [&] {
        QPixmap shot = w.screen()->grabWindow(w.winId());
        // A screen grab can come back empty on some platforms; the widget is then rendered
        // directly.
        if (shot.isNull() || shot.width() < 10) shot = w.grab();
        shot.save(out);
        app.quit();
    });
    return app.exec();
}
