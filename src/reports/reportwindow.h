// What the report windows share: the database they read, the print preview
// (replaceable for tests), the frame of a report window (heading, tabs,
// "Calculating ...", Exit/Close) and its tab pages with "Next ->".
#pragma once

#include "printing/document.h"
#include "ui/controls.h"

#include <functional>

class QTabWidget;

namespace ovaft::reports {

QString reportDatabasePath();

// Shows the print preview of a report, or hands the document to the hook.
void previewReport(const printing::Document& doc, QWidget* parent);
// Replaces the preview (tests); an empty function restores it.
void setReportPreviewHook(std::function<void(const printing::Document&)> hook);

// Heading, the tab control `tabsName`, "Calculating ..." with its bar, and Exit/Close (cmdCancel).
std::vector<ui::ControlSpec> reportWindowControls(const QString& tabsName);
// A tab page named `name` with its "Next ->" button (cmdNext<index>).
QWidget* addReportTab(QTabWidget* tabs, ui::Controls& controls, int index, const QString& name, const QString& title,
                      const std::function<void()>& next);

}  // namespace ovaft::reports
