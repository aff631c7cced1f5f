// OVRESTORE: replaces the whole database with a backup set.
#pragma once

#include "ui/window.h"

#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace ovaft::backup {

// The paths must be set before load and the restore click use them.
class OvrestoreWindow : public ui::Window {
    Q_OBJECT
public:
    explicit OvrestoreWindow(QWidget* parent = nullptr);

    void load() override;
    void setWorkingFiles(const QString& databasePath, const QString& tempFolder);

private:
    // Empty when no file was chosen.
    std::optional<QString> askForSet();
    void cmdBrowseClick();
    void cmdButtonClick();

    // The edit field with the path of the set, despite its name.
    QLineEdit* label2_;
    QPushButton* cmdButton_;
    QPushButton* cmdCancel_;
    QLabel* label3_;
    QLabel* ioMsg_;
    QProgressBar* pBar_;
    QString databasePath_;
    QString tempFolder_;
    // restoreDatabase works on this through a pointer; load resets it.
    bool notFoundShown_ = false;
};

}  // namespace ovaft::backup
