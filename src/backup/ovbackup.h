// OVBACKUP: writes a backup set of every table into a new folder.
#pragma once

#include "ui/window.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace ovaft::backup {

class OvbackupWindow : public ui::Window {
    Q_OBJECT
public:
    explicit OvbackupWindow(QWidget* parent = nullptr);

    void load() override;

    // The temporary folder and the database (the working folder's by default).
    void setWorkingFiles(const QString& databasePath, const QString& tempFolder);

private:
    void ioPathLeave();
    void cmdBrowseClick();
    void cmdCreateClick();
    bool fieldsFilled();

    QComboBox* ioDrive_;
    QLineEdit* ioPath_;
    QPushButton* cmdCreate_;
    QPushButton* cmdCancel_;
    QLabel* label3_;
    QLabel* ioMsg_;
    QProgressBar* pBar_;
    QString databasePath_;
    QString tempFolder_;
    bool checking_ = false;
};

}  // namespace ovaft::backup
