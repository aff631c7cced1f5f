// The backup and restore windows' side of a running operation: message
// boxes through the presenter, the headline, the progress line and bar, and
// the hourglass.
#pragma once

#include "backup/backupset.h"


#include <functional>

class QLabel;
class QProgressBar;
class QWidget;

namespace ovaft::backup {

class WindowFrontEnd : public FrontEnd {
public:
    WindowFrontEnd(QWidget* window, QLabel* headline, QLabel* progressText, QProgressBar* bar, QWidget* action);
    ~WindowFrontEnd() override;

    void show(const Message& m) override;
    bool ask(const Message& m) override;
    void setHeadline(const QString& text) override;
    void setBusy(bool busy) override;
    void setActionVisible(bool visible) override;
    void setProgressShown(bool shown) override;
    void setProgressText(const QString& text) override;
    void setProgressValue(int value) override;
    void setPathText(const QString& text) override;
    // Asks only whether a chooser has been set; it opens nothing.
    bool canChooseFile() const override { return static_cast<bool>(chooser_); }
    // Without a chooser the answer is nullopt, so this can be called without asking
    // canChooseFile() first.
    std::optional<QString> chooseRestoreFile() override { return chooser_ ? chooser_() : std::nullopt; }

    void setPathField(std::function<void(const QString&)> setter) { pathSetter_ = std::move(setter); }
    void setFileChooser(std::function<std::optional<QString>()> chooser) { chooser_ = std::move(chooser); }

private:
    void repaint();
    // The widgets are borrowed: nothing here deletes them, and they are used without a null check,
    // so each must be alive whenever a call reaches it.
    QWidget* window_;
    QLabel* headline_;
    QLabel* progressText_;
    QProgressBar* bar_;
    QWidget* action_;
    // True while this object has an override cursor to give back. show() and ask() lift the cursor
    // without changing the flag.
    bool busy_ = false;
    // Empty until setPathField() is called; until then setPathText() drops its text.
    std::function<void(const QString&)> pathSetter_;
    std::function<std::optional<QString>()> chooser_;
};

}  // namespace ovaft::backup
