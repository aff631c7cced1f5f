// MAEFT and TXEFT: the dialog that writes the Massachusetts WR-1 or Texas
// wage file of one employer and gathers it into the quarter's file.
// NJEFT: the New Jersey WR-30 dialog.
#pragma once

#include "returns/state/wagefile/wagefilesources.h"
#include "ui/window.h"

namespace ovaft::wagefile {

class IcesaDialog : public ui::Window {
    Q_OBJECT
public:
    IcesaDialog(WageFileDialogValues* values, QWidget* parent = nullptr);
    void load() override;

private:
    bool tx() const { return values_->kind == WageFileKind::TX; }
    fs::path folder() const;
    QString frameName(bool transmitter) const;
    void showTransmitterFrame(const TransmitterFrame& f);
    TransmitterFrame transmitterShown() const;
    void updateTransmitter();
    void cancelTransmitter();
    void showEmployerFrame();
    void create();
    // A step's message when it failed; true when it went well.
    bool passed(const StepResult& r);

    WageFileDialogValues* values_;
    std::string transmitterRead_;   // the A record read in step 1
    std::string transmitterBuilt_;  // the A record written in step 2
};

class NjDialog : public ui::Window {
    Q_OBJECT
public:
    NjDialog(WageFileDialogValues* values, QWidget* parent = nullptr);
    void load() override;

private:
    fs::path folder() const;
    NjFrame frameShown() const;
    void create();

    WageFileDialogValues* values_;
};

void registerWageFileDialogs();

}  // namespace ovaft::wagefile
