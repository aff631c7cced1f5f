// ovaft-cli wagefile MA|TX|NJ: the dialogs' steps with every update and
// create button pressed, the frames as the side files (or the defaults) fill
// them, the merge question answered No and no copy.
#pragma once

#include "core/programvalues.h"

#include <QDate>
#include <QString>
#include <QTextStream>

namespace ovaft::wagefile {

struct WageFileCommandArgs {
    QString dbPath;
    QString state;  // "MA", "TX" or "NJ"
    int employer = 0;
    int quarter = 1;
    QString outFolder;
    QString authorization;  // NJ: stands in for a blank authorization number in the frame
    QDate today = QDate::currentDate();  // the Texas creation date
};

// 0 once every file is written and checked; 1 with the message on `err`.
int runWageFileCommand(const WageFileCommandArgs& args, const ProgramValues& values, QTextStream& out, QTextStream& err);

}  // namespace ovaft::wagefile
