// TRANSFERDBF: sets this year's database up from last year's.
#pragma once

#include "ui/window.h"

// Declares the window that finds last year's database, copies it and starts the transfer into this
// year's.
class QLabel;
class QProgressBar;
class QPushButton;

namespace ovaft::interchange {

class TransferDbfWindow : public ui::Window {
    Q_OBJECT
public:
    explicit TransferDbfWindow(QWidget* parent = nullptr);

    void load() override;
    void setWorkingFiles(const QString& databasePath, const QString& tempFolder);

private:
    void cmdButtonClick();

    // Looked up by name once the constructor has built the controls.
    QLabel* label2_;
    QLabel* label3_;
    QLabel* importMsg_;
    QProgressBar* pBar_;
    QPushButton* cmdButton_;
    QString databasePath_;
    QString tempFolder_;
};

}  // namespace ovaft::interchange
