// Where the wage-file dialogs take their values: the wage rows of the generic
// report (Massachusetts, New Jersey) and the C-4 rows of the Texas report,
// and the paid preparer of PrepID for a Texas transmitter without a name.
#pragma once

#include "returns/state/genericreport.h"
#include "returns/state/texas.h"
#include "returns/state/wagefile/wagefilesteps.h"

namespace ovaft::wagefile {

enum class WageFileKind { MA, TX, NJ };

// The values a dialog opens with.
struct WageFileDialogValues {
    WageFileKind kind = WageFileKind::MA;
    IcesaEmployer employer;                 // MA/TX: the rows, quarter and the employer frame's defaults
    TransmitterFrame transmitterDefaults;  // MA: blank; TX: the employer's name and address
    NjReport nj;                            // NJ
    NjFrame njDefaults;                     // NJ
    QString folder;                         // the working folder; empty: the current one
    QString databasePath;                   // TX: where PrepID is
};

// The received values of the generic window (name, state, street, city, ZIP, ZIP+4).
struct ReceivedEmployer {
    QString taxId, name, state, street, city, zip, zip4;
};

WageFileDialogValues massachusettsValues(const state::GenericReport& report, const ReceivedEmployer& received,
                                         const QString& reportDate);
WageFileDialogValues newJerseyValues(const state::GenericReport& report, const ReceivedEmployer& received,
                                     const QString& reportDate);
WageFileDialogValues texasValues(const state::StateEmployer& employer, const state::TexasC3& c3,
                                 const state::StateComputation& computation, int quarter, const ProgramValues& values);

// The Texas transmitter from the paid preparer of PrepID (starting the row
// when the table is empty); nothing when there is still no row.
std::optional<TransmitterFrame> transmitterFromPrepId(data::Database& db);
inline const char* prepIdMissingText() { return " Database table missing for Preparer ID"; }

// What the frames open with, the dialogs and the command line alike: the
// side file's record where one is read (and usable), else the defaults.
struct TransmitterStart {
    SideRead read;
    TransmitterFrame frame;
    bool prepIdMissing = false;  // TX: a record without a name and no PrepID row to stand in
};
TransmitterStart startTransmitter(const WageFileDialogValues& values, const fs::path& folder);
struct EmployerStart {
    SideRead read;
    EmployerFrame frame;
};
EmployerStart startEmployer(const WageFileDialogValues& values, const fs::path& folder);
struct NjStart {
    SideRead read;
    NjFrame frame;
};
NjStart startNewJersey(const WageFileDialogValues& values, const fs::path& folder);

}  // namespace ovaft::wagefile
