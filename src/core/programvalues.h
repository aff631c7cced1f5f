// The program-wide values every window reads, filled once at start-up.
#pragma once

#include "core/decimal.h"
#include "core/fixedtext.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>

namespace ovaft {

struct ProgramValues {
    // identity
    QString versionText;
    QString programTitle;
    FixedText<9> databaseName;
    FixedText<9> priorYearDatabaseName;
    bool endProgram = false;
    FixedText<4> currentEmployerKey;
    FixedText<4> currentEmployeeKey;
    int employerCount = 0;
    int employerListPosition = 0;
    QString databaseVersion;  // the versionid the database must carry

    // tax constants
    Rate futaRate;
    Money futaWageBase;
    Rate employerSocialSecurityRate;
    Rate employeeSocialSecurityRate;
    Rate nextYearQ1EmployeeSocialSecurityRate;
    Money socialSecurityWageBase;
    Money nextYearSocialSecurityWageBase;
    Rate medicareRate;
    Rate workforceTrainingFundRate;  // Massachusetts, on the DET Form 1

    // year texts
    FixedText<4> taxYear;
    FixedText<4> nextYear;
    FixedText<4> priorYear;
    FixedText<2> taxYearShort;
    FixedText<2> nextYearShort;

    // date tables, element 1 first (index 0)
    std::array<QString, 5> quarterStartShort;
    std::array<QString, 5> quarterEndShort;
    std::array<QString, 5> quarterStartLong;
    std::array<QString, 5> quarterEndLong;
    std::array<QDate, 5> quarterEndDate;
    std::array<QString, 15> twelfthOfMonth;
    std::array<QString, 5> quarterDueDate;
    std::array<QString, 5> nextQuarterStart;

    // preparer and designee (loaded from PrepID by the main window)
    FixedText<20> designeeName;
    FixedText<14> designeePhone;
    FixedText<5> designeePin;
    FixedText<30> preparerName;
    FixedText<40> preparerFirmName;
    FixedText<14> preparerPhone;
    FixedText<9> preparerEin;
    FixedText<40> preparerStreet;
    FixedText<25> preparerCity;
    FixedText<2> preparerState;
    FixedText<5> preparerZip;
    FixedText<9> preparerSsnOrPtin;
    FixedText<1> preparerSelfEmployed;

    // First and last day the program takes pay dates for (first day of the tax
    // year to the last day of the fifth quarter).
    QDate firstPayDate() const;
    QDate lastPayDate() const;

    // Report quarter "1".."5" of a date: the first quarterEndDate element not
    // earlier than the date. Nothing for a date after the fifth quarter.
    std::optional<QString> reportQuarterOf(const QDate& d) const;
};

// Fills every value from the build's constants (step 1 of start-up).
void fillProgramValues(ProgramValues& values);

// The one set the running program uses.
ProgramValues& programValues();

// Where the program's database is: the location chosen at start-up (a file
// path or a server URL), else the program's database file in the working folder.
QString databaseLocation();
// Chooses the location for the rest of the run (empty: back to the file).
void chooseDatabaseLocation(const QString& location);

}  // namespace ovaft
