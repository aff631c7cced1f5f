/*
 * Supplies the frame of a report window and sends a finished report document to the print preview.
 * The frame is a list of control specs; tab pages are added afterwards, each with a button that
 * runs the caller's step. A hook shared by the whole process takes the document instead of the
 * dialog while it is set.
 */
#include "reports/reportwindow.h"

#include "core/programvalues.h"
#include "printing/previewdialog.h"
#include "returns/period/periodwidgets.h"

#include <QDir>
#include <QPushButton>
#include <QTabWidget>

namespace ovaft::reports {

using ui::ControlKind;

namespace {
// Returned by reference so that the setter can assign through it; the static is created empty on
// first use.
std::function<void(const printing::Document&)>& previewHook() {
    static std::function<void(const printing::Document&)> hook;
    return hook;
}
}  // namespace

QString reportDatabasePath() {
    return databaseLocation();
}

void previewReport(const printing::Document& doc, QWidget* parent) {
    if (previewHook()) previewHook()(doc);
    else printing::showPreview(doc, parent);
}

void setReportPreviewHook(std::function<void(const printing::Document&)> hook) { previewHook() = std::move(hook); }

std::vector<ui::ControlSpec> reportWindowControls(const QString& tabsName) {
    std::vector<ui::ControlSpec> t = period::headingControls(120, 60);
    t.push_back({tabsName, ControlKind::Tabs, QString(), {120, 360, 10260, 5900}});
    for (const ui::ControlSpec& c : period::calculatingControls({3500, 6880, 2200, 300}, {120, 6900, 3200, 250}))
        t.push_back(c);
    t.push_back({QStringLiteral("cmdCancel"), ControlKind::Button, QStringLiteral("Exit/Close"), {8400, 6400, 1900, 420}});
    return t;
}

QWidget* addReportTab(QTabWidget* tabs, ui::Controls& controls, int index, const QString& name, const QString& title,
                      const std::function<void()>& next) {
    QWidget* page = ui::addTabPage(tabs, name, title);
    const QString button = QStringLiteral("cmdNext%1").arg(index);
    ui::buildControls(page, {{button, ControlKind::Button, QStringLiteral("Next ->"), {8800, 4950, 1200, 400}}}, controls);
    // With tabs as the context object, Qt drops the connection when the tab control is destroyed.
    QObject::connect(controls.get<QPushButton>(button), &QPushButton::clicked, tabs, next);
    return page;
}

}  // namespace ovaft::reports
