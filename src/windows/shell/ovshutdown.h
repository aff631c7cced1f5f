// OVSHUTDOWN, shown whenever the main window closes: removes the temporary
// folder, offers backup and restore, and ends the program or goes back.
#pragma once

#include "ui/window.h"

#include <QString>

namespace ovaft::shell {

// The temporary folder OVAFTTEMP of the working folder.
QString temporaryFolderPath();
// Deletes it with everything in it; a folder that is not there, or that
// cannot be deleted, is left as it is without a word.
void removeTemporaryFolder(const QString& path = temporaryFolderPath());

class OvshutdownWindow : public ui::Window {
    Q_OBJECT
public:
    explicit OvshutdownWindow(QWidget* parent = nullptr);

    void load() override;

    void cmdQuitClick();
    void cmdReturnClick();
    void cmdBackupClick();

protected:
    void applyDocumentedTabOrder() override;
};

}  // namespace ovaft::shell
