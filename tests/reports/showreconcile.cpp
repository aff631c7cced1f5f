// Shows the RECONCILE window over the small company with a few differences
// and saves a picture of it, for looking at it as a person would:
//   showreconcile <out.png>
#include "payroll/payrecords.h"
#include "reconcilefixture.h"
#include "reports/reconcilewindow.h"
#include "ui/application.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTimer>

using namespace ovaft;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ui::prepareApplication(app);
    if (argc < 2) return 2;
    const QString out = QDir::current().absoluteFilePath(QString::fromLatin1(argv[1]));
    reports::testing::ReportDb db;
    reports::testing::addReconcileSample(db);
    {
        auto d = db.open();
        // A pay record changed after the quarter's returns were saved, and a total edited by hand.
        payroll::PayEntry entry;
        entry.taxableWages = reports::testing::usd("1200.00");
        entry.federalWithheld = reports::testing::usd("100.00");
        payroll::enterPayRecord(d, 2, QDate(2021, 2, 15), entry, payroll::loadEmployerTaxSwitches(d, 1));
        d.exec(QStringLiteral("UPDATE PR SET YTD_FITWH = YTD_FITWH + 50000 WHERE EENO = 1 AND PDATE = '2021-03-15'"));
    }
    QDir::setCurrent(QFileInfo(db.path()).path());
    programValues().currentEmployerKey = QStringLiteral("0001");
    reports::ReconcileWindow w;
    w.load();
    w.show();
    QTimer::singleShot(1500, [&] {
        QPixmap shot = w.screen()->grabWindow(w.winId());
        if (shot.isNull() || shot.width() < 10) shot = w.grab();
        shot.save(out);
        app.quit();
    });
    return app.exec();
}
