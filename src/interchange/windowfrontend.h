// The export and transfer windows' side of a running operation: the backup
// windows' front end (boxes, headline, progress line and bar, hourglass)
// with the export's second progress line and the file dialog of the search.
#pragma once

#include "backup/windowfrontend.h"
#include "interchange/search.h"
#include "ui/windowcall.h"

class QLabel;

namespace ovaft::interchange {

class WindowFrontEnd : public FrontEnd {
public:
    WindowFrontEnd(QWidget* window, QLabel* headline, QLabel* progressText, QProgressBar* bar, QWidget* action,
                   QLabel* detailText = nullptr);

    void show(const MessageText& m) override { inner_.show(m); }
    bool ask(const MessageText& m) override { return inner_.ask(m); }
    void setHeadline(const QString& t) override { inner_.setHeadline(t); }
    void setBusy(bool busy) override { inner_.setBusy(busy); }
    void setActionVisible(bool visible) override { inner_.setActionVisible(visible); }
    void setProgressShown(bool shown) override;
    void setProgressText(const QString& t) override { inner_.setProgressText(t); }
    void setProgressValue(int v) override { inner_.setProgressValue(v); }
    void setPathText(const QString& t) override { inner_.setPathText(t); }
    void setDetailText(const QString& t) override;
    bool canChooseFile() const override { return inner_.canChooseFile(); }
    std::optional<QString> chooseRestoreFile() override { return inner_.chooseRestoreFile(); }

    void setPathField(std::function<void(const QString&)> setter) { inner_.setPathField(std::move(setter)); }
    // The file dialog of the search, asked with `request` (its filter taken in any case).
    void setFileDialog(const ui::FileDialogRequest& request);

private:
    QWidget* window_;
    backup::WindowFrontEnd inner_;
    QLabel* detail_;
};

}  // namespace ovaft::interchange
