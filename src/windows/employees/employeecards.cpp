/*
 * Describes the four cards as data: which boxes each has, the column each box is stored in, its
 * kind, width and caption, and the frames that group them. kRows drives the tax rows, addTaxRow()
 * turns one entry into a visible row plus its fields, and general(), federal(), state() and
 * local() assemble the cards. employeeCardSpec() builds both variants once and hands out
 * references. The control, frame and column names are keys that the view and the windows look up
 * as text, so a rename must be made there too.
 */
#include "windows/employees/employeecards.h"

#include "windows/employees/employeerecord.h"

namespace ovaft::employees {

using ui::DisplayMask;
using ui::Field;
using ui::FieldKind;
using ui::TaxRowSpec;

namespace {

QString s(const char* t) { return QString::fromLatin1(t); }

// An empty string means the row has no such part, and addTaxRow() tests for it by reading the
// first character. The text members must therefore be "" and not null.
struct TaxRowInfo {
    const char* code;
    const char* title;
    // Each rate width in the table is two more than its decimals, as in 6 and 4 for a figure like
    // 0.0620. The three numbers are read when rate is true and stay 0 otherwise.
    int rateWidth, rateDecimals, saveDecimals;
    // These say which boxes the row has besides "Subject to tax?", which every row gets.
    bool withheld, rate, base;
    const char* option;  // W-2 option list control
    const char* name;    // jurisdiction box
    const char* nameColumn;
    const char* optionColumn;
    const char* note;
};

// The position is the tax number used throughout: 0 to 3 are on Federal, 4 to 7 on State, 8 and 9
// on Local. The card loops and taxRowCard() depend on those limits, and the view names federal
// income tax as 1, state income tax as 4 and disability as 5. An entry moved or inserted here
// means changing all of them. If kTaxCount grew without a new entry, the extra one would hold null
// pointers.
const TaxRowInfo kRows[kTaxCount] = {
    {"FUT", "FUTA", 0, 0, 0, false, false, false, "", "", "", "", ""},
    {"FIT", "Federal Income Tax", 0, 0, 0, true, false, false, "", "", "", "", ""},
    {"SST", "Social Security *", 6, 4, 5, true, true, true, "", "", "", "",
     "* For 2021, Max Wage Base is 142,800       and rate is 0.0620 "},
    {"MED", "Medicare", 6, 4, 5, true, true, false, "", "", "", "", "For 2021 rate is .0235 for wages over $200K"},
    {"SIT", "Income tax", 7, 5, 5, true, true, true, "", "", "", "", ""},
    {"SDI", "Disability Insurance.", 7, 5, 5, true, true, true, "W2_SDI_Combo", "", "", "W2_SDI_Code", ""},
    {"SUI", "Unemployment Ins.", 8, 6, 6, true, true, true, "W2_SUI_Combo", "", "", "W2_SUI_Code", ""},
    {"SX1", "Other", 8, 6, 6, true, true, true, "W2_SX1_Combo", "ioOtherTaxJ", "EEOT_NAME", "W2_SX1_Code", ""},
    {"LO1", "W2 Box 19 [A]", 8, 6, 6, true, true, true, "", "ioLocal1J", "EEL1_NAME", "", ""},
    {"LO2", "W2 Box 19 [B]", 8, 6, 6, true, true, true, "", "ioLocal2J", "EEL2_NAME", "", ""},
};

// Disability and unemployment share one list. A further row with an option control would get that
// list too unless it is given a case here.
const QStringList& optionsOf(const QString& code) {
    if (code == QLatin1String("SX1")) return otherOptions();
    return sdiSuiOptions();
}

// Each box is entered twice under one control name: in the TaxRowSpec, which describes how it
// looks, and as a Field, which ties it to its column. For SDI the names come out as frameSDI,
// cbSDI_FLG, cbSDI_WHFLG, ioSDI_PCT and ioSDI_UPL, and the columns are the same without the "cb"
// or "io".
void addTaxRow(ui::CardSpec& card, int tax) {
    const TaxRowInfo& r = kRows[tax];
    const QString code = s(r.code);
    TaxRowSpec row;
    row.name = QStringLiteral("frame") + code;
    row.title = s(r.title);
    row.subjectControl = QStringLiteral("cb") + code + QStringLiteral("_FLG");
    row.subjectCaption = QStringLiteral("Subject to tax? ");
    if (r.withheld) {
        row.withheldControl = QStringLiteral("cb") + code + QStringLiteral("_WHFLG");
        row.withheldCaption = QStringLiteral("Tax withheld?");
    }
    if (r.rate) {
        row.rateControl = QStringLiteral("io") + code + QStringLiteral("_PCT");
        row.rateCaption = QStringLiteral("Witholding rate ");
        row.rateMask = DisplayMask::rate(r.rateWidth, r.rateDecimals);
    }
    if (r.base) {
        row.baseControl = QStringLiteral("io") + code + QStringLiteral("_UPL");
        row.baseCaption = QStringLiteral("Max wage base");
        // The 9 and 2 are repeated in the Money field further down; change them together.
        row.baseMask = DisplayMask::money(9, 2);
    }
    if (*r.option) {
        row.optionControl = s(r.option);
        row.optionCaption = QStringLiteral("W2 Options");
        row.options = optionsOf(code);
    }
    if (*r.name) {
        row.nameControl = s(r.name);
        row.nameCaption = QStringLiteral("Taxing jurisdiction");
    }
    row.note = s(r.note);
    // This stores a copy, so the row must be complete by now. Below, it serves as the source of
    // the control names.
    card.taxRows.push_back(row);

    Field subject{row.subjectControl, code + QStringLiteral("_FLG"), FieldKind::Check};
    card.fields.push_back(subject);
    if (r.withheld) card.fields.push_back(Field{row.withheldControl, code + QStringLiteral("_WHFLG"), FieldKind::Check});
    if (r.rate) {
        Field f{row.rateControl, code + QStringLiteral("_PCT"), FieldKind::Rate, r.rateWidth, r.rateDecimals};
        // The places saved can exceed those shown: Social Security and Medicare show 4 and save 5,
        // while the other rates save as many as they show.
        f.saveDecimals = r.saveDecimals;
        card.fields.push_back(f);
    }
    if (r.base) {
        Field f{row.baseControl, code + QStringLiteral("_UPL"), FieldKind::Money, 9, 2};
        f.saveDecimals = 2;
        card.fields.push_back(f);
    }
    if (*r.option) {
        Field f{row.optionControl, s(r.optionColumn), FieldKind::Choice};
        f.items = optionsOf(code);
        // Taken from the list itself, so the count stays right when options are added or removed.
        f.choiceCodes = static_cast<int>(f.items.size());
        card.fields.push_back(f);
    }
    if (*r.name) card.fields.push_back(Field{row.nameControl, s(r.nameColumn), FieldKind::Text, 8});
}

ui::CardSpec general(bool forAdd) {
    ui::CardSpec c;
    c.name = QStringLiteral("General");
    c.pageName = QStringLiteral("cardGeneral");
    c.tabTitle = QStringLiteral("General");
    // An empty name means no Apply button. The new-employee window saves all the cards with one
    // button in its heading area, so its variants leave this blank on each card.
    c.applyButton = forAdd ? QString() : QStringLiteral("cmdT0Apply");
    c.nextButton = QStringLiteral("cmdT0Next");
    auto text = [&](const char* control, const char* column, int width, const char* caption) {
        c.fields.push_back(Field{s(control), s(column), FieldKind::Text, width, 0, s(caption)});
    };
    text("ioFN", "FN", 15, "First name");
    text("ioMN", "MN", 15, "Middle name or initial");
    text("ioLN", "LN", 20, "Last name");
    text("ioSUF", "SUF", 4, "Jr., etc.");
    c.fields.push_back(Field{s("ioSSN"), s("SSN"), FieldKind::Ssn, 9, 0, s("Soc Sec. No.")});
    text("ioADDR1", "ADDR1", 22, "Address line 1");
    text("ioSTR", "STR", 40, "Street");
    text("ioCITY", "CITY", 25, "City/State");
    c.fields.push_back(Field{s("comboState1"), s("ST_STATE"), FieldKind::StateList, 2, 0, QString()});
    c.fields.push_back(Field{s("ioZIP"), s("ZIP"), FieldKind::Digits, 5, 0, s("Postal code")});
    c.fields.push_back(Field{s("ioZIP4"), s("ZIP4"), FieldKind::Digits, 4, 0, s("+4")});
    text("ioDEPT_NO", "DEPT_NO", 5, "Department no.");
    Field hire{s("ioDOH"), s("DOH"), FieldKind::Date, 8, 0, s("Date of hire")};
    hire.noDate = NoDateRule::OutsideWorkingRange;
    hire.noDateStoredAs = kNoHireDate;
    c.fields.push_back(hire);
    Field sep{s("ioSEPDATE"), s("SEPDATE"), FieldKind::Date, 8, 0, s("Separation date")};
    sep.noDate = NoDateRule::OutsideWorkingRange;
    // Besides dates outside the working range, 1 January 2039 is also taken as no separation date.
    // The stored value differs from the one for the hire date.
    sep.alsoNoDate = {QDate(2039, 1, 1)};
    sep.noDateStoredAs = kNoSeparationDate;
    c.fields.push_back(sep);
    // Each entry is control, column, caption. The US address box is the one whose column has an
    // unrelated name, CTRY_CODE, so look it up by control name on the card and by column name in
    // the record. The trailing blank in the frame name "W2 codes " is part of the key.
    const char* boxes[][3] = {{"chkEMSTAT", "EMSTAT", "Active Employee"},
                              {"chkSTAT_EMP", "STAT_EMP", "Statutory employee"},
                              {"chkDECEASED", "DECEASED", "Deceased"},
                              {"chkPEN_PLAN", "PEN_PLAN", "Pension plan"},
                              {"chkLEG_REP", "LEG_REP", "Third party sick pay"},
                              {"chkDEF_COMP", "DEF_COMP", "Deferred compensation"},
                              {"chkSEASONAL", "SEASONAL", "Seasonal employee"},
                              {"chkPRVT_INS", "PRVT_INS", "Private insurance"},
                              {"chkUSADDR", "CTRY_CODE", "US Address"}};
    for (const auto& b : boxes) {
        Field f{s(b[0]), s(b[1]), FieldKind::Check, 0, 0, s(b[2]), QStringLiteral("W2 codes ")};
        c.fields.push_back(f);
    }
    const QString foreign = QStringLiteral("Foreign Address");
    c.fields.push_back(Field{s("ioFSTATE"), s("FSTATE"), FieldKind::Text, 23, 0, s("State/Province"), foreign});
    c.fields.push_back(Field{s("ioFZIP"), s("FZIP"), FieldKind::Text, 15, 0, s("Postal Code"), foreign});
    Field fcc{s("comboFCC"), s("FCC"), FieldKind::StateList, 2, 0, s("Country Code"), foreign};
    // The country box offers these ten codes and no others. CA means Canada here, not California.
    fcc.items = {s("CA"), s("MX"), s("GB"), s("DE"), s("FR"), s("IT"), s("JP"), s("CH"), s("IN"), s("PH")};
    c.fields.push_back(fcc);
    // The gender pair is read and written by the window (SEX "F", "M" or blank).
    c.fields.push_back(Field{s("optGender"), QString(), FieldKind::YesNo, 0, 0, QString(), s("Gender")});
    // The frame names must match the group given to the fields above letter for letter, and the
    // view finds the frames by these same names.
    c.frames = {{s("frameW2"), s("W2 codes ")}, {s("frameForeign"), foreign}, {s("frameGender"), s("Gender")}};
    return c;
}

ui::CardSpec federal(bool forAdd) {
    ui::CardSpec c;
    c.name = QStringLiteral("Federal");
    c.pageName = QStringLiteral("cardFederal");
    c.tabTitle = forAdd ? QStringLiteral("Federal ") : QStringLiteral("Federal");
    c.applyButton = forAdd ? QString() : QStringLiteral("cmdT1Apply");
    c.nextButton = QStringLiteral("cmdT1Next");
    // Taxes 0 to 3 of kRows; the same limit stands in taxRowCard().
    for (int t = 0; t < 4; ++t) addTaxRow(c, t);
    c.fields.push_back(Field{s("btnTIPS"), s("TIPS_FLAG"), FieldKind::Check, 0, 0,
                             forAdd ? s("Report Tips? ") : s("Report tips?")});
    Field dc{s("W2_DC_Combo"), s("W2_DC_Code"), FieldKind::Choice, 0, 0,
             forAdd ? s("W2 Reporting Options for Deferred Compensation") : s("W2 Options for Deferred Comp")};
    dc.items = deferredCompOptions();
    c.fields.push_back(dc);
    Field eic{s("btnEIC"), s("EIC_FLG"), FieldKind::Check, 0, 0, s("W-5 on file?  (EIC)")};
    Field qualified{s("btnQualified"), s("Qualified_Flag"), FieldKind::Check, 0, 0, s("W-11 on file? (Qualified employee) ")};
    // The maintenance window loads and saves both boxes with the card, so a
    // change to them is asked about like any other on the card.
    c.fields.push_back(eic);
    c.fields.push_back(qualified);
    return c;
}

ui::CardSpec state(bool forAdd) {
    ui::CardSpec c;
    c.name = QStringLiteral("State");
    c.pageName = QStringLiteral("cardState");
    c.tabTitle = forAdd ? QStringLiteral("State ") : QStringLiteral("State");
    c.applyButton = forAdd ? QString() : QStringLiteral("cmdT2Apply");
    c.nextButton = QStringLiteral("cmdT2Next");
    for (int t = 4; t < 8; ++t) addTaxRow(c, t);
    // The new-employee window has no such box: its save() stores STIDNO1 from the employer's state
    // tax number. Code shared by both windows must therefore expect ioStateId to be absent.
    if (!forAdd)
        c.fields.push_back(Field{s("ioStateId"), s("STIDNO1"), FieldKind::Text, 15, 0, s("State Employer ID no. [W2 Box 15 A]")});
    // The SDIEXM prefix of these columns has a use: save() in the new-employee window picks them
    // out by it and leaves them out unless the tax state is CA. A new exemption column should keep
    // the prefix.
    const char* boxes[][3] = {{"cbVoluntary", "SDIEXMV_FLAG", "Voluntary Plan"},
                              {"cbReligious", "SDIEXMR_FLAG", "Religious"},
                              {"cbSoleProp", "SDIEXMS_FLAG", "Sole Shareholder"},
                              {"cbThirdPartySick", "SDIEXMT_FLAG", "Third Party Sick"}};
    for (const auto& b : boxes)
        c.fields.push_back(Field{s(b[0]), s(b[1]), FieldKind::Check, 0, 0, s(b[2]), s("DI Exemption type")});
    c.frames = {{s("frameDIExempt"), s("DI Exemption type")}};
    return c;
}

ui::CardSpec local(bool forAdd) {
    ui::CardSpec c;
    c.name = QStringLiteral("Local");
    c.pageName = QStringLiteral("cardLocal");
    c.tabTitle = forAdd ? QStringLiteral("Local ") : QStringLiteral("Local");
    c.applyButton = forAdd ? QString() : QStringLiteral("cmdT3Apply");
    c.nextButton = QStringLiteral("cmdT3Next");
    for (int t = 8; t < 10; ++t) addTaxRow(c, t);
    // Since this frame is missing from the new-employee variant, the view searches for it with
    // find() instead of at().
    if (!forAdd) {
        c.fields.push_back(Field{s("btnMTATaxed"), s("FX1_FLG"), FieldKind::Check, 0, 0, s("Subject to tax? "), s("MTA-305 ")});
        c.frames = {{s("frameMTA"), s("MTA-305 ")}};
    }
    return c;
}

}  // namespace

// Both sets are built on the first call and last until the program ends, so callers may keep the
// reference. The enum value is the array index, which means the order of the four builders must
// match the order of EmployeeCard.
const ui::CardSpec& employeeCardSpec(EmployeeCard card, bool forAdd) {
    static const ui::CardSpec maintenance[4] = {general(false), federal(false), state(false), local(false)};
    static const ui::CardSpec add[4] = {general(true), federal(true), state(true), local(true)};
    return (forAdd ? add : maintenance)[static_cast<int>(card)];
}

// Must give the same name that addTaxRow() puts in row.name, since the view finds rows by it; 5
// gives "frameSDI". The number is not range-checked and has to be from 0 to kTaxCount - 1.
QString taxRowName(int tax) { return QStringLiteral("frame") + QString::fromLatin1(kRows[tax].code); }

// The limits follow the loops that fill the cards: 3 is the last Federal row, 7 the last State
// row, and anything above goes to Local.
EmployeeCard taxRowCard(int tax) {
    if (tax < 4) return EmployeeCard::Federal;
    if (tax < 8) return EmployeeCard::State;
    return EmployeeCard::Local;
}

}  // namespace ovaft::employees
