/*
 * Turns an employer's cards, and where needed one employee line, into the texts that the employee,
 * pay, selection, report and export windows take. employerShownOf splits an ER row into the cards
 * of an EmployerShown, and the builders read only from that and their other arguments, without the
 * database. The employee count is not part of the row, so the caller must set it before using a
 * builder that passes it on. Keys and counts go out as 4-digit texts, flags in the form checkText
 * gives.
 */
#include "windows/employers/employerwindowvalues.h"

namespace ovaft::employers {

namespace {

// Reads the flag and writes it anew, so the receiving window gets one of checkText's two texts
// however the card spells it.
QString yes1(const CardTexts& card, const QString& key) { return checkText(isFlagOn(card.value(key))); }

// A template because the value types are only alike in their member names: any type with these
// five members will do, and a missing one fails to compile.
template <typename V>
void fillHeader(V& v, const EmployerShown& er) {
    v.employerKey = employerKeyText(er.rno);
    v.employerName = er.general.value(QStringLiteral("N1"));
    v.employerType = er.general.value(QStringLiteral("TPYR"));
    v.tid = digitsOf(er.general.value(QStringLiteral("TID")));
    v.taxingState = er.general.value(QStringLiteral("STFILE_1"));
}

// The ten employer remits flags the employee windows take, FIT always "1".
template <typename V>
void fillRemits(V& v, const EmployerShown& er) {
    // The flags are spread over three cards, and each key must be asked of the card that holds it:
    // FUT, SST and MED on Federal, SIT, SDI, SUI and SX1 on State, LO1 and LO2 on Local.
    v.remitsFuta = yes1(er.federal, QStringLiteral("ER_FUT_FLG"));
    v.remitsFit = QStringLiteral("1");
    v.remitsSst = yes1(er.federal, QStringLiteral("ER_SST_FLG"));
    v.remitsMed = yes1(er.federal, QStringLiteral("ER_MED_FLG"));
    v.remitsSit = yes1(er.state, QStringLiteral("ER_SIT_FLG"));
    v.remitsSdi = yes1(er.state, QStringLiteral("ER_SDI_FLG"));
    v.remitsSui = yes1(er.state, QStringLiteral("ER_SUI_FLG"));
    v.remitsOther = yes1(er.state, QStringLiteral("ER_SX1_FLG"));
    v.remitsLocal1 = yes1(er.local, QStringLiteral("ER_LO1_FLG"));
    v.remitsLocal2 = yes1(er.local, QStringLiteral("ER_LO2_FLG"));
}

}  // namespace

// Does not set `employees`; the count comes from elsewhere, such as employeeCount, and is needed
// by the builders that call countText.
EmployerShown employerShownOf(const data::Row& employer) {
    EmployerShown shown;
    shown.rno = static_cast<int>(employer.integer(QStringLiteral("RNO")));
    shown.general = loadCard(Card::General, employer);
    shown.federal = loadCard(Card::Federal, employer);
    shown.state = loadCard(Card::State, employer);
    shown.local = loadCard(Card::Local, employer);
    shown.employeeSettings = loadCard(Card::EmployeeSettings, employer);
    return shown;
}

// Gives up the leading zero only when the text is too wide. At width 6, "0.01250" has 7 characters
// and becomes ".01250", while "0.0125" stays. Nothing else is cut, so "12.34567" comes back whole
// and wider than asked.
QString fitRateText(const QString& text, int width) {
    QString t = text.trimmed();
    if (t.size() > width && t.startsWith(QLatin1String("0."))) t.remove(0, 1);
    return t;
}

QString countText(int n) { return zeroPad(n, 4); }

PayDetailValues payDetailValues(const EmployerShown& er, const EmployeeLine& e, const QString& storedOrder) {
    PayDetailValues v;
    v.employeeKey = zeroPad(e.eeno, 4);
    v.mode = QStringLiteral("A");
    v.payDate = QStringLiteral("00/00/00");
    v.employerName = er.general.value(QStringLiteral("N1"));
    // Fixed words that name fields, not the tax names themselves. They have no underscore, unlike
    // the EE columns EEOT_NAME, EEL1_NAME and EEL2_NAME.
    v.otherNameField = QStringLiteral("EEOTNAME");
    v.local1NameField = QStringLiteral("EEL1NAME");
    v.local2NameField = QStringLiteral("EEL2NAME");
    v.firstName = e.firstName;
    v.middleName = e.middleName;
    v.lastName = e.lastName;
    v.suffix = e.suffix;
    // A line taken from EmployeeLines carries the SSN as stored, not the form with dashes that the
    // grid shows.
    v.ssn = e.ssn;
    v.taxingState = er.general.value(QStringLiteral("STFILE_1"));
    v.callerCode = QStringLiteral("ER");
    v.employerKey = employerKeyText(er.rno);
    v.employeeOrder = employeeOrderForWindows(storedOrder);
    v.employerType = er.general.value(QStringLiteral("TPYR"));
    // Only five of the ten remits flags are passed here, so they are set one by one instead of
    // through fillRemits.
    v.remitsSdi = yes1(er.state, QStringLiteral("ER_SDI_FLG"));
    v.remitsSui = yes1(er.state, QStringLiteral("ER_SUI_FLG"));
    v.remitsOther = yes1(er.state, QStringLiteral("ER_SX1_FLG"));
    v.remitsLocal1 = yes1(er.local, QStringLiteral("ER_LO1_FLG"));
    v.remitsLocal2 = yes1(er.local, QStringLiteral("ER_LO2_FLG"));
    return v;
}

// Gathers the starting values of a new employee: identity from the General card, remits flags from
// the Federal, State and Local cards, and withholding flags, rates, bases and names from the
// Employee Settings card.
EmployeeAddValues employeeAddValues(const EmployerShown& er) {
    EmployeeAddValues v;
    const CardTexts& g = er.general;
    const CardTexts& d = er.employeeSettings;
    v.employerName = g.value(QStringLiteral("N1"));
    v.idt = g.value(QStringLiteral("IDT"));
    v.tid = digitsOf(g.value(QStringLiteral("TID")));
    v.tpyr = g.value(QStringLiteral("TPYR"));
    v.taxingState = g.value(QStringLiteral("STFILE_1"));
    v.stateTaxId = g.value(QStringLiteral("STIDNO"));
    v.employerKey = employerKeyText(er.rno);
    fillRemits(v, er);
    // The FUTA rate and base come from the Federal card, unlike the other rates below, and no
    // withheld flag goes with them.
    v.futaRate = fitRateText(er.federal.value(QStringLiteral("ER_FUT_PCT")), 6);
    v.futaBase = er.federal.value(QStringLiteral("ER_FUT_UPL"));
    auto rate = [&](const char* key, int width) { return fitRateText(d.value(QString::fromLatin1(key)), width); };
    auto text = [&](const char* key) { return d.value(QString::fromLatin1(key)); };
    auto yes = [&](const char* key) { return yes1(d, QString::fromLatin1(key)); };
    v.fitWithheld = yes("EE_FIT_FLG");
    v.sstWithheld = yes("EE_SST_FLG");
    v.sstRate = rate("EE_SST_PCT", 6);
    v.sstBase = text("EE_SST_UPL");
    // MED gets a flag and a rate but no base, and FIT above only a flag.
    v.medWithheld = yes("EE_MED_FLG");
    v.medRate = rate("EE_MED_PCT", 6);
    v.sitWithheld = yes("EE_SIT_FLG");
    v.sitRate = rate("EE_SIT_PCT", 6);
    v.sitBase = text("EE_SIT_UPL");
    v.sdiWithheld = yes("EE_SDI_FLG");
    v.sdiRate = rate("EE_SDI_PCT", 6);
    v.sdiBase = text("EE_SDI_UPL");
    v.suiWithheld = yes("EE_SUI_FLG");
    // Width 7 from here on for SUI, SX1, LO1 and LO2, against 6 for the others: "0.01250" keeps
    // its zero here and would lose it there.
    v.suiRate = rate("EE_SUI_PCT", 7);
    v.suiBase = text("EE_SUI_UPL");
    v.otherWithheld = yes("EE_SX1_FLG");
    v.otherRate = rate("EE_SX1_PCT", 7);
    v.otherBase = text("EE_SX1_UPL");
    v.otherName = d.value(kDefaultOtherName);
    v.local1Withheld = yes("EE_LO1_FLG");
    v.local1Rate = rate("EE_LO1_PCT", 7);
    v.local1Base = text("EE_LO1_UPL");
    v.local1Name = d.value(kDefaultLocal1Name);
    v.local2Withheld = yes("EE_LO2_FLG");
    v.local2Rate = rate("EE_LO2_PCT", 7);
    v.local2Base = text("EE_LO2_UPL");
    v.local2Name = d.value(kDefaultLocal2Name);
    v.spare = QStringLiteral(" ");
    return v;
}

EmployeeValues employeeValues(const EmployerShown& er, const EmployeeLine& e, const QString& storedOrder) {
    EmployeeValues v;
    v.employeeOrder = employeeOrderForWindows(storedOrder);
    v.employerKey = employerKeyText(er.rno);
    v.employeeKey = zeroPad(e.eeno, 4);
    v.employerName = er.general.value(QStringLiteral("N1"));
    v.employerType = er.general.value(QStringLiteral("TPYR"));
    fillRemits(v, er);
    // The mark is handed over as one character at least: an unmarked line gives a blank, not an
    // empty text.
    v.streetMark = e.mark.isEmpty() ? QStringLiteral(" ") : e.mark;
    return v;
}

FederalSelectionValues federalSelectionValues(const EmployerShown& er) {
    FederalSelectionValues v;
    fillHeader(v, er);
    return v;
}

StateSelectionValues stateSelectionValues(const EmployerShown& er) {
    StateSelectionValues v;
    fillHeader(v, er);
    // Shows whatever count the caller has put into `er`; it is not read again here.
    v.employeeCount = countText(er.employees);
    v.street = er.general.value(QStringLiteral("STR"));
    v.city = er.general.value(QStringLiteral("CITY"));
    v.zip = er.general.value(QStringLiteral("ZIP"));
    v.zip4 = er.general.value(QStringLiteral("ZIP4"));
    return v;
}

EmployerReportValues employerReportValues(const EmployerShown& er) {
    EmployerReportValues v;
    fillHeader(v, er);
    v.employeeCount = countText(er.employees);
    return v;
}

// The audit and the plain report get the same values; only auditFlag tells them apart.
WithheldReportValues withheldReportValues(const EmployerShown& er, bool audit) {
    WithheldReportValues v;
    fillHeader(v, er);
    v.employeeCount = countText(er.employees);
    v.auditFlag = checkText(audit);
    return v;
}

// The employee key is passed on as it comes, without padding, so the caller must already have it
// in the 4-digit form used elsewhere.
ExportValues exportValues(const EmployerShown& er, const QString& currentEmployeeKey) {
    ExportValues v;
    v.employeeCount = countText(er.employees);
    v.mode = QStringLiteral("1");
    v.employerKey = employerKeyText(er.rno);
    v.employeeKey = currentEmployeeKey;
    v.employerName = er.general.value(QStringLiteral("N1"));
    return v;
}

}  // namespace ovaft::employers
