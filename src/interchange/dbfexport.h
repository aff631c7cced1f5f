// DBFEXPORT: exports the employer (all its employees, or one of them) into
// the W-2 program's files.
#pragma once

#include "ui/window.h"
#include "windows/employers/employerwindowvalues.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace ovaft::interchange {

class DbfExportWindow : public ui::Window {
    Q_OBJECT
public:
    DbfExportWindow(employers::ExportValues* values, QWidget* parent = nullptr);

    void load() override;
    // This program's database (the working folder's by default).
    void setDatabasePath(const QString& path) { databasePath_ = path; }

private:
    void cmdButtonClick();

    employers::ExportValues* values_;
    QLineEdit* label2_;
    QLabel* title_;
    QLabel* exportMsg_;
    QLabel* exportEeMsg_;
    QProgressBar* pBar_;
    QPushButton* cmdButton_;
    QString databasePath_;
};

void registerDbfExportWindow();

}  // namespace ovaft::interchange
