// The steps of the wage-file dialogs over a working folder, without windows:
// the dialogs and the command line run the same steps and show the same texts.
#pragma once

#include "returns/state/wagefile/njwr30.h"

namespace ovaft::wagefile {

namespace fs = std::filesystem;

// What a step that writes tells its caller: nothing on success, else the
// one message to show before the procedure stops.
struct StepResult {
    QString message;
    std::string record;  // the record written, where there is one
    bool ok() const { return message.isEmpty(); }
};

// Reading a side file's first record: the status, and the message it shows
// ("File not found!" for 3, "Invalid Path" for 4, "initial Open failed!"
// when the file is there but cannot be opened, none otherwise).
struct SideRead {
    int status = NoRecord;
    std::string record;
    QString message;
};
SideRead readSide(const fs::path& file, int length);

StepResult writeTransmitter(const fs::path& folder, Variant v, const TransmitterFrame& frame, const QString& year,
                            const QDate& today, const WriteOptions& options = {});
StepResult writeEmployerSide(const fs::path& folder, const IcesaEmployer& employer, const WriteOptions& options = {});
Survey surveyFolder(const fs::path& folder, int quarter, const QString& taxId);
StepResult writeQuarterlyFile(const fs::path& folder, Variant v, int quarter, const std::string& transmitter,
                              bool startAfresh, const QString& taxId, const WriteOptions& options = {});
StepResult copyQuarterlyFile(const fs::path& folder, Variant v, int quarter, const fs::path& target);

// New Jersey: the frame's checks come first; nothing is written when they fail.
StepResult writeNjEmployerFile(const fs::path& folder, const NjFrame& frame, const QString& taxId,
                               const WriteOptions& options = {});
StepResult writeWr30File(const fs::path& folder, const NjFrame& frame, const NjReport& report,
                         const WriteOptions& options = {});
StepResult copyWr30File(const fs::path& folder, const QString& authorization, const fs::path& target);

}  // namespace ovaft::wagefile
