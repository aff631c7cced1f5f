// Screenshots of the federal windows over a copy of a database, and the
// printed pages of Form 941, Schedule B and the consolidated form as PNG:
//   federal_shots DATABASE OUTFOLDER
// (the employer numbers are the sample company's: 1 with a second record of
// its EIN added by the caller for the consolidated form).
#include "returns/federal/fedrptsel.h"
#include "returns/federal/print941.h"
#include "returns/federal/print941b.h"

#include "core/programvalues.h"
#include "printing/render.h"
#include "returns/common/returnwindow.h"
#include "ui/application.h"
#include "ui/messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace ovaft;

namespace {
class SilentPresenter : public ui::MessagePresenter {
public:
    // Answers message boxes without showing them, so the run never waits for a person. The mask
    // keeps the button set and drops the icon bits, and a Yes/No question gets No.
    int present(const ui::MessageBoxRequest& box, QWidget*) override {
        return (box.style & 0x0F) == ui::MsgStyle::YesNo ? ui::MsgResult::No : ui::MsgResult::Ok;
    }
};

void shoot(QWidget& w, const QString& file) {
    w.show();
    // Several rounds let layout and paint events queued by show() finish before the picture is
    // taken.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    w.grab().save(file);
}

returns::FederalReturnValues values(const char* end) {
    returns::FederalReturnValues v;
    v.employerKey = QStringLiteral("0001");
    v.employerType = QStringLiteral("R");
    v.taxingState = QStringLiteral("TX");
    v.period = QString::fromLatin1(end);
    return v;
}
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ui::prepareApplication(app);
    fillProgramValues(programValues());
    if (argc < 3) return 2;
    const QString out = QString::fromLocal8Bit(argv[2]);
    QTemporaryDir dir;
    // The windows save rows, so they work on a copy that goes away with the temporary folder. The
    // source path is used before the working folder changes; the output folder is used after it
    // and therefore has to be absolute.
    QFile::copy(QString::fromLocal8Bit(argv[1]), dir.filePath("ROVUZEDI1.mdb"));
    QDir::setCurrent(dir.path());
    ui::setMessagePresenter(std::make_unique<SilentPresenter>());
    std::vector<printing::Document> docs;
    // Printed documents are collected in the order of the print clicks, and the file names at the
    // end depend on that order.
    returns::setReturnDocumentSink([&docs](const printing::Document& d, QWidget*) { docs.push_back(d); });
    ui::setOpenWindowHook([](const QString&, std::any, QWidget*) {});

    {
        employers::FederalSelectionValues s;
        s.employerKey = QStringLiteral("0001");
        s.tid = QStringLiteral("741234567");
        federal::FedRptSelWindow w(&s);
        w.load();
        shoot(w, out + "/fedrptsel.png");
    }
    // The June 2021 quarter has to come first and be saved: the blocks below open the same quarter
    // again for the locked view, Schedule B and the consolidated form.
    for (const char* end : {"06/30/21", "03/31/22"}) {
        auto v = values(end);
        federal::Print941Window w(&v);
        w.load();
        auto* tabs = w.findChild<QTabWidget*>(QStringLiteral("tabs941"));
        const QString year = QString::fromLatin1(end).right(2);
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            shoot(w, QStringLiteral("%1/print941-%2-tab%3.png").arg(out, year).arg(i + 1));
        }
        w.cmdPrintClick();
        if (year == QLatin1String("21")) {
            // Locks the 2021 copy only after its tabs have been captured and its form printed,
            // since a locked copy hides the tabs.
            w.findChild<QCheckBox*>(QStringLiteral("cbLocked"))->setChecked(true);
            w.cmdApplyClick();
        }
    }
    {
        auto v = values("06/30/21");
        federal::Print941Window w(&v);
        w.load();
        shoot(w, out + "/print941-locked.png");
    }
    {
        auto v = values("06/30/21");
        federal::Print941BWindow w(&v);
        w.load();
        auto* tabs = w.findChild<QTabWidget*>(QStringLiteral("tabs941b"));
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            shoot(w, QStringLiteral("%1/print941b-tab%2.png").arg(out).arg(i + 1));
        }
        w.cmdPrintClick();
    }
    {
        auto v = values("06/30/21");
        federal::Print941Window w(&v, nullptr, federal::Print941Window::Kind::Consolidated);
        w.load();
        shoot(w, out + "/printc941.png");
        w.cmdPrintClick();
    }
    const char* names[] = {"form941-21", "form941-22", "scheduleb", "c941"};
    // Names are matched by position, so each of the four print clicks must deliver exactly one
    // document; a missing one would shift the names after it.
    for (size_t i = 0; i < docs.size() && i < 4; ++i)
        printing::renderPng(docs[i], QStringLiteral("%1/%2-page").arg(out, QString::fromLatin1(names[i])), 100);
    return 0;
}
