// Values the employer window hands, by reference, to the windows it opens,
// in their order and widths; and the builders that fill them from what the
// employer window shows.
#pragma once

#include "core/fixedtext.h"
#include "windows/employers/employercards.h"
#include "windows/employers/employerrecord.h"

namespace ovaft::employers {

// PAYDETAIL (22)
struct PayDetailValues {
    FixedText<4> employeeKey;
    FixedText<1> mode;            // "A"
    FixedText<8> payDate;         // "00/00/00"
    FixedText<30> employerName;
    FixedText<8> otherNameField;  // "EEOTNAME"
    FixedText<8> local1NameField; // "EEL1NAME"
    FixedText<8> local2NameField; // "EEL2NAME"
    FixedText<15> firstName;
    FixedText<15> middleName;
    FixedText<20> lastName;
    FixedText<4> suffix;
    FixedText<9> ssn;
    FixedText<2> taxingState;
    FixedText<2> callerCode;      // "ER"
    FixedText<4> employerKey;
    FixedText<1> employeeOrder;   // "A", "S" or "E"
    FixedText<1> employerType;
    FixedText<1> remitsSdi;       // "1"/"0"
    FixedText<1> remitsSui;
    FixedText<1> remitsOther;
    FixedText<1> remitsLocal1;
    FixedText<1> remitsLocal2;
};

// EMPLOYEEADD (47)
struct EmployeeAddValues {
    FixedText<30> employerName;
    FixedText<1> idt;
    FixedText<9> tid;
    FixedText<1> tpyr;
    FixedText<2> taxingState;
    FixedText<15> stateTaxId;
    FixedText<4> employerKey;
    FixedText<1> remitsFuta;
    FixedText<1> remitsFit;       // "1" always
    FixedText<1> remitsSst;
    FixedText<1> remitsMed;
    FixedText<1> remitsSit;
    FixedText<1> remitsSdi;
    FixedText<1> remitsSui;
    FixedText<1> remitsOther;
    FixedText<1> remitsLocal1;
    FixedText<1> remitsLocal2;
    FixedText<6> futaRate;
    FixedText<9> futaBase;
    FixedText<1> fitWithheld;
    FixedText<1> sstWithheld;
    FixedText<6> sstRate;
    FixedText<9> sstBase;
    FixedText<1> medWithheld;
    FixedText<6> medRate;
    FixedText<1> sitWithheld;
    FixedText<6> sitRate;
    FixedText<9> sitBase;
    FixedText<1> sdiWithheld;
    FixedText<6> sdiRate;
    FixedText<9> sdiBase;
    FixedText<1> suiWithheld;
    FixedText<7> suiRate;
    FixedText<9> suiBase;
    FixedText<1> otherWithheld;
    FixedText<7> otherRate;
    FixedText<9> otherBase;
    FixedText<8> otherName;
    FixedText<1> local1Withheld;
    FixedText<7> local1Rate;
    FixedText<9> local1Base;
    FixedText<8> local1Name;
    FixedText<1> local2Withheld;
    FixedText<7> local2Rate;
    FixedText<9> local2Base;
    FixedText<8> local2Name;
    FixedText<1> spare;           // one blank
};

// EMPLOYEE (16)
struct EmployeeValues {
    FixedText<1> employeeOrder;   // "E", "A" or "S"
    FixedText<4> employerKey;
    FixedText<4> employeeKey;
    FixedText<30> employerName;
    FixedText<1> employerType;
    FixedText<1> remitsFuta;
    FixedText<1> remitsFit;       // "1" always
    FixedText<1> remitsSst;
    FixedText<1> remitsMed;
    FixedText<1> remitsSit;
    FixedText<1> remitsSdi;
    FixedText<1> remitsSui;
    FixedText<1> remitsOther;
    FixedText<1> remitsLocal1;
    FixedText<1> remitsLocal2;
    FixedText<1> streetMark;      // "X" or blank
};

// FEDRPTSEL (5)
struct FederalSelectionValues {
    FixedText<4> employerKey;
    FixedText<30> employerName;
    FixedText<1> employerType;
    FixedText<9> tid;
    FixedText<2> taxingState;
};

// STATERPTSEL (10)
struct StateSelectionValues {
    FixedText<4> employerKey;
    FixedText<30> employerName;
    FixedText<1> employerType;
    FixedText<9> tid;
    FixedText<2> taxingState;
    FixedText<4> employeeCount;
    FixedText<22> street;
    FixedText<22> city;
    FixedText<5> zip;
    FixedText<4> zip4;
};

// LOCALPA and TAXLIABILITYREPORT (6)
struct EmployerReportValues {
    FixedText<4> employerKey;
    FixedText<30> employerName;
    FixedText<1> employerType;
    FixedText<9> tid;
    FixedText<2> taxingState;
    FixedText<4> employeeCount;
};

// WITHHELDTAXREPORT (7)
struct WithheldReportValues {
    FixedText<4> employerKey;
    FixedText<30> employerName;
    FixedText<1> employerType;
    FixedText<9> tid;
    FixedText<2> taxingState;
    FixedText<4> employeeCount;
    FixedText<1> auditFlag;       // "1" for the Payroll Audit Report, else "0"
};

// DBFEXPORT (5)
struct ExportValues {
    FixedText<4> employeeCount;
    FixedText<1> mode;            // "1"
    FixedText<4> employerKey;
    FixedText<4> employeeKey;
    FixedText<30> employerName;
};

// What the employer window shows when it opens another window: the header
// values and each card's texts as shown (not as last saved).
struct EmployerShown {
    int rno = 0;
    CardTexts general, federal, state, local, employeeSettings;
    int employees = 0;  // rows of the employee list
};

// What the employer window shows for a stored employer row (its cards as
// loaded, before any change): the values it hands to the windows it opens.
EmployerShown employerShownOf(const data::Row& employer);

// A rate text as the box shows it, fitted into `width` characters: the
// leading zero goes first ("0.012345" -> ".012345"), so no digit is lost.
QString fitRateText(const QString& text, int width);
// A count as the 4-character text the windows take ("0012").
QString countText(int n);

PayDetailValues payDetailValues(const EmployerShown& er, const EmployeeLine& employee, const QString& storedOrder);
EmployeeAddValues employeeAddValues(const EmployerShown& er);
EmployeeValues employeeValues(const EmployerShown& er, const EmployeeLine& employee, const QString& storedOrder);
FederalSelectionValues federalSelectionValues(const EmployerShown& er);
StateSelectionValues stateSelectionValues(const EmployerShown& er);
EmployerReportValues employerReportValues(const EmployerShown& er);
WithheldReportValues withheldReportValues(const EmployerShown& er, bool audit);
ExportValues exportValues(const EmployerShown& er, const QString& currentEmployeeKey);

}  // namespace ovaft::employers
