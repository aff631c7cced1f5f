/*
 * Turns the employer's card values into the field tables that the windows build their pages from.
 * cardSpecs() walks cardValues() for a card, finds the caption and frame of each value by key in
 * looks(), and lets fieldOf() choose the kind of control, its width and its rules. The two window
 * variants share these tables; what differs between them (titles, Apply button, reset boxes, state
 * list, moved fields) is settled while the fields are copied out. Control names come from
 * controlName() and are the link by which enabling rules and window code find a control again, so
 * table and window must use the same keys.
 */
#include "windows/employers/cardtables.h"

#include "windows/employers/employerrecord.h"

namespace ovaft::employers {

namespace {

using ui::Field;
using ui::FieldKind;

// Joined to a card value by key at run time. A value without an entry here gets no control at all,
// and no error is raised.
struct Look {
    const char* key;
    const char* caption;
    // Compared letter for letter with the page lists and frameOfBox in cardSpecs(). Renaming a
    // frame of the Employee Settings card here means renaming it there too. An empty text puts the
    // value in no named frame.
    const char* frame;
};

// Caption and frame of each card value, in card order.
const std::vector<Look>& looks(Card card) {
    // These tables are only looked up by key; the order of the fields in the finished spec is that
    // of cardValues(). ST_STATE has an empty caption because "City / State" on CITY speaks for
    // both.
    static const std::vector<Look> general = {
        {"N1", "Name", "Employer Name and Address as it is to appear on Form 941/W2"},
        {"N2", "(continued)", "Employer Name and Address as it is to appear on Form 941/W2"},
        {"ADDR1", "Address Line 1", "Employer Name and Address as it is to appear on Form 941/W2"},
        {"STR", "Street", "Employer Name and Address as it is to appear on Form 941/W2"},
        {"CITY", "City / State", "Employer Name and Address as it is to appear on Form 941/W2"},
        {"ST_STATE", "", "Employer Name and Address as it is to appear on Form 941/W2"},
        {"ZIP", "Postal Code", "Employer Name and Address as it is to appear on Form 941/W2"},
        {"ZIP4", "+4", "Employer Name and Address as it is to appear on Form 941/W2"},
        {"IDT", "Type of Tax ID", "Federal/State Identification Data"},
        {"TID", "Tax ID", "Federal/State Identification Data"},
        {"TPYR", "Type of Employer", "Federal/State Identification Data"},
        {"STFILE_1", "Taxing State", "Federal/State Identification Data"},
        {"STIDNO", "State Tax Id", "Federal/State Identification Data"},
    };
    // SIC_CODE stands here and in the local table under different captions. It is one record value
    // with two controls, which the maintenance window keeps equal.
    static const std::vector<Look> federal = {
        {"ER_FUT_FLG", "Employer Remits?", "FUTA"},           {"ER_FUT_PCT", "Employer Rate", "FUTA"},
        {"ER_FUT_UPL", "Max Wage Base", "FUTA"},              {"ER_SST_FLG", "Employer Remits?", "Social Security"},
        {"ER_SST_PCT", "Employer Rate", "Social Security"},   {"ER_SST_UPL", "Max Wage Base", "Social Security"},
        {"ER_MED_FLG", "Employer Remits?", "Medicare"},       {"ER_MED_PCT", "Employer Rate", "Medicare"},
        {"SIC_CODE", "Establishment Number", ""},
    };
    // Fields for particular states are listed without a condition. The maintenance window shows or
    // hides NJREGISTRATION, NJWKLYBASE and STUIC_ID later, when it knows the taxing state.
    static const std::vector<Look> state = {
        {"ER_SIT_FLG", "Employer Remits?", "State Income Tax"},
        {"ER_SDI_FLG", "Employer Remits?", "Disability Insurance"},
        {"ER_SDI_PCT", "Employer Rate", "Disability Insurance"},
        {"ER_SDI_UPL", "Max Wage Base", "Disability Insurance"},
        {"ER_SUI_FLG", "Employer Remits?", "Unemployment Insurance"},
        {"ER_SUI_PCT", "Employer Rate", "Unemployment Insurance"},
        {"ER_SUI_UPL", "Max Wage Base", "Unemployment Insurance"},
        {"STUIC_ID", "UIC Payroll Id", "Unemployment Insurance"},
        {"NJREGISTRATION", "NJ Registration Number", "Unemployment Insurance"},
        {"NJWKLYBASE", "NJ Weekly Base", "Unemployment Insurance"},
        {"NYWHID", "Withholding Id Number", "Unemployment Insurance"},
        {"ER_SX1_FLG", "Employer Remits?", "'Other' State Tax"},
        {"ER_SX1_PCT", "Employer Rate", "'Other' State Tax"},
        {"ER_SX1_UPL", "Max Wage Base", "'Other' State Tax"},
        {"OT_NAME", "Taxing jurisdiction", "'Other' State Tax"},
    };
    static const std::vector<Look> local = {
        {"ER_LO1_FLG", "Employer Remits?", "W2 Box 19 [A]"}, {"ER_LO1_PCT", "Employer Rate", "W2 Box 19 [A]"},
        {"ER_LO1_UPL", "Max Wage Base", "W2 Box 19 [A]"},    {"L1_NAME", "Locality name", "W2 Box 19 [A]"},
        {"ER_LO2_FLG", "Employer Remits?", "W2 Box 19 [B]"}, {"ER_LO2_PCT", "Employer Rate", "W2 Box 19 [B]"},
        {"ER_LO2_UPL", "Max Wage Base", "W2 Box 19 [B]"},    {"L2_NAME", "Locality name", "W2 Box 19 [B]"},
        {"COUNTY_CD", "County Code", ""},                    {"MUNI_CD", "Municipality Code", ""},
        {"TAX_AREA", "Tax Area", ""},
        {"SIC_CODE", "SIC (Standard Industry Classification) Code", ""},
    };
    static const std::vector<Look> contact = {
        {"SNAME", "Name", "Signer of Federal forms"}, {"STITLE", "Title", "Signer of Federal forms"},
        {"CNAME", "Name", "Contact Information"},     {"CPHONE", "Phone", "Contact Information"},
        {"CFAX", "FAX", "Contact Information"},       {"EMAIL", "E-Mail", "Contact Information"},
    };
    // The frame caption tells the user what the enabledWhen rule in fieldOf() carries out: the
    // three fields depend on the answer to US_ADDRESS.
    static const std::vector<Look> foreign = {
        {"US_ADDRESS",
         "Is the address of this Employer [as shown on tab \"0 - General\"] a U. S. address? ", ""},
        {"FSTATE", "Foreign State", "If 'No', enter the fields shown below."},
        {"FZIP", "Foreign Postal Code", "If 'No', enter the fields shown below."},
        {"FCC", "Foreign Country Code", "If 'No', enter the fields shown below."},
    };
    // The frames here are spread over three inner pages by cardSpecs(). A frame named in none of
    // its page lists would drop out of the card with its values.
    static const std::vector<Look> settings = {
        {"EE_FIT_FLG", "Tax is withheld?", "Federal Income Tax"},
        {"EE_SST_FLG", "Tax is withheld?", "Social Security"},
        {"EE_SST_PCT", "Withholding rate", "Social Security"},
        {"EE_SST_UPL", "Maximum wages", "Social Security"},
        {"EE_MED_FLG", "Tax is withheld?", "Medicare"},
        {"EE_MED_PCT", "Withholding rate", "Medicare"},
        {"EE_SIT_FLG", "Tax is withheld?", "State Income Tax"},
        {"EE_SIT_PCT", "Withholding rate", "State Income Tax"},
        {"EE_SIT_UPL", "Maximum wages", "State Income Tax"},
        {"EE_SDI_FLG", "Tax is withheld?", "Disability Insurance"},
        {"EE_SDI_PCT", "Withholding rate", "Disability Insurance"},
        {"EE_SDI_UPL", "Maximum wages", "Disability Insurance"},
        {"EE_SUI_FLG", "Tax is withheld?", "Unemployment Ins."},
        {"EE_SUI_PCT", "Withholding rate", "Unemployment Ins."},
        {"EE_SUI_UPL", "Maximum wages", "Unemployment Ins."},
        {"EE_SX1_FLG", "Tax is withheld?", "Other"},
        {"EE_SX1_PCT", "Withholding rate", "Other"},
        {"EE_SX1_UPL", "Maximum wages", "Other"},
        {"EE_OT_NAME", "Taxing jurisdiction", "Other"},
        {"EE_LO1_FLG", "Tax is withheld?", "W2 Box 19 [A]"},
        {"EE_LO1_PCT", "Withholding rate", "W2 Box 19 [A]"},
        {"EE_LO1_UPL", "Maximum wages", "W2 Box 19 [A]"},
        {"EE_L1_NAME", "Locality name", "W2 Box 19 [A]"},
        {"EE_LO2_FLG", "Tax is withheld?", "W2 Box 19 [B]"},
        {"EE_LO2_PCT", "Withholding rate", "W2 Box 19 [B]"},
        {"EE_LO2_UPL", "Maximum wages", "W2 Box 19 [B]"},
        {"EE_L2_NAME", "Locality name", "W2 Box 19 [B]"},
    };
    // Static because the function returns a reference, which has to outlive the call for a card
    // without a table as well.
    static const std::vector<Look> none;
    // There is no default label, so compilers that warn about unhandled enumerators point here
    // when a card is added.
    switch (card) {
    case Card::General: return general;
    case Card::Federal: return federal;
    case Card::State: return state;
    case Card::Local: return local;
    case Card::Contact: return contact;
    case Card::Foreign: return foreign;
    case Card::EmployeeSettings: return settings;
    // The Employees card holds a grid of employees, not fields of the employer record.
    case Card::Employees: break;
    }
    return none;
}

// Builds one field in two passes: the kind of the value sets control, width and decimals, then a
// few keys override that result. The overrides have to stay below the switch, or the switch would
// undo them.
Field fieldOf(Card card, const CardValue& v, const Look& look) {
    Field f;
    f.control = controlName(card, v.key);
    f.column = v.key;
    f.caption = QString::fromUtf8(look.caption);
    f.frame = QString::fromUtf8(look.frame);
    f.width = v.width;
    switch (v.kind) {
    case ValueKind::Text: f.kind = FieldKind::Text; break;
    // Ten digits are taken for a phone number, and any other width stays a plain digits field.
    // Making some other number ten wide would therefore turn it into a phone control.
    case ValueKind::Digits: f.kind = v.width == 10 ? FieldKind::Phone : FieldKind::Digits; break;
    case ValueKind::Flag: f.kind = FieldKind::YesNo; break;
    case ValueKind::TaxIdType: f.kind = FieldKind::YesNo; break;  // replaced by EIN/SSN buttons
    // Rates and money take their width from the digit count and not from v.width. A rate uses the
    // count as it is; money gets one more, so 7 digits give a width of 8.
    case ValueKind::Rate:
        f.kind = FieldKind::Rate;
        f.width = v.digits;
        f.decimals = v.decimals;
        break;
    case ValueKind::Money:
        f.kind = FieldKind::Money;
        f.width = v.digits + 1;
        f.decimals = v.decimals;
        break;
    // Display values are never typed by the user, so they stay out of the snapshot; otherwise a
    // text refreshed by the program could make the card look edited.
    case ValueKind::Display: f.kind = FieldKind::Display; f.inSnapshot = false; break;
    }
    // Starts with the EIN form. The maintenance window changes the mask when the type of tax ID is
    // SSN.
    if (v.key == QLatin1String("TID")) f.kind = FieldKind::Ein;
    if (v.key == QLatin1String("TPYR")) f.width = 20;  // shows the kind in words
    // This kind is also what cardSpecs() tests for when it swaps in the state list of the
    // new-employer window.
    if (v.key == QLatin1String("ST_STATE") || v.key == QLatin1String("STFILE_1")) f.kind = FieldKind::StateList;
    // The rule refers to a control by its full name, not to a value key, and compares it with N,
    // the text a yes/no pair shows for No.
    if (v.key == QLatin1String("FSTATE") || v.key == QLatin1String("FZIP") || v.key == QLatin1String("FCC"))
        f.enabledWhen = {{controlName(Card::Foreign, QStringLiteral("US_ADDRESS")), QStringLiteral("N")}};
    return f;
}

// The new-employer window lists Massachusetts before Maine and Maryland; the
// set of valid codes is the same everywhere.
const QStringList& newEmployerStateList() {
    // The lambda runs once, on the first call; later calls return the same list.
    static const QStringList codes = [] {
        QStringList l = ui::stateCodes();
        // Removal has to come first, since removeAll() after the insert would take out both
        // copies. ME must be in the list, because indexOf() would otherwise give -1, which is no
        // place to insert at. From ME, MD, MA the result is MA, ME, MD.
        l.removeAll(QStringLiteral("MA"));
        l.insert(l.indexOf(QStringLiteral("ME")), QStringLiteral("MA"));
        return l;
    }();
    return codes;
}

// Puts the card index into the names of page and buttons: Federal, index 1, gets tabT1, cmdT1Apply
// and cmdT1Next, and a tab title starting with "1 - ".
ui::CardSpec baseSpec(Card card) {
    const int i = cardIndex(card);
    ui::CardSpec s;
    s.name = cardName(card);
    s.pageName = QStringLiteral("tabT%1").arg(i);
    // Only the tab title differs for this card; the spec's name is still cardName(), which
    // questions to the user also use.
    const QString title = card == Card::EmployeeSettings ? QStringLiteral("Employee Settings") : cardName(card);
    s.tabTitle = QStringLiteral("%1 - ").arg(i) + title;
    s.applyButton = QStringLiteral("cmdT%1Apply").arg(i);
    s.nextButton = QStringLiteral("cmdT%1Next").arg(i);
    return s;
}

}  // namespace

// The index keeps equal keys on different cards apart: SIC_CODE becomes ioT1SIC_CODE on Federal
// and ioT3SIC_CODE on Local. The key is appended after arg(), so nothing in it can be taken for a
// placeholder.
QString controlName(Card card, const QString& key) { return QStringLiteral("ioT%1").arg(cardIndex(card)) + key; }

// The order matters: cardSpecs() pairs each box with a frame by its position in this list. The
// group is stored as an int and cast back to RateGroup when the reset runs.
const std::vector<ResetBox>& resetBoxes() {
    static const std::vector<ResetBox> boxes = {
        {QStringLiteral("cbResetSIT"), int(RateGroup::StateIncomeTax)},
        {QStringLiteral("cbResetSDI"), int(RateGroup::Disability)},
        {QStringLiteral("cbResetSUI"), int(RateGroup::Unemployment)},
        {QStringLiteral("cbResetSX1"), int(RateGroup::Other)},
        {QStringLiteral("cbResetLO1"), int(RateGroup::Local1)},
        {QStringLiteral("cbResetLO2"), int(RateGroup::Local2)},
    };
    return boxes;
}

// Gives one spec for an ordinary card and three for Employee Settings, in tab order. Both ways
// fill their fields through fieldsOf(), so the differences between the variants are written only
// once.
std::vector<ui::CardSpec> cardSpecs(Card card, CardVariant variant) {
    const std::vector<Look>& lk = looks(card);
    // The first entry with the key wins, so a key repeated within one card's table would never
    // reach its second entry.
    auto lookOf = [&](const QString& key) -> const Look* {
        for (const Look& l : lk)
            if (QString::fromLatin1(l.key) == key) return &l;
        return nullptr;
    };
    // An empty list of frames means no filter, which is how the one-page cards ask for their whole
    // table.
    auto fieldsOf = [&](const QStringList& frames) {
        std::vector<Field> out;
        for (const CardValue& v : cardValues(card)) {
            const Look* l = lookOf(v.key);
            if (!l) continue;
            if (!frames.isEmpty() && !frames.contains(QString::fromUtf8(l->frame))) continue;
            if (variant == CardVariant::NewEmployer && card == Card::General &&
                (v.key == QLatin1String("IDT") || v.key == QLatin1String("TID") || v.key == QLatin1String("TPYR")))
                continue;  // above the tabs and in a frame of their own on the new-employer window
            Field f = fieldOf(card, v, *l);
            // Has to follow fieldOf(), which decides whether the field is a state list at all.
            if (variant == CardVariant::NewEmployer && f.kind == FieldKind::StateList) f.items = newEmployerStateList();
            if (variant == CardVariant::NewEmployer && card == Card::General &&
                f.frame == QLatin1String("Federal/State Identification Data")) {
                // The new employer's taxing state and state ID are those of the employees' W-2s.
                f.frame = QStringLiteral("Employee's W2 Box 16 [A]");
                // The value key and control name stay the same; only the wording changes, so the
                // window still finds the control under STIDNO.
                if (v.key == QLatin1String("STIDNO")) f.caption = QStringLiteral("State Employer ID no.");
            }
            out.push_back(f);
        }
        return out;
    };

    ui::CardSpec s = baseSpec(card);
    // The new-employer window has neither Apply buttons nor numbers in its tab titles; the Next
    // button name is kept.
    if (variant == CardVariant::NewEmployer) {
        s.applyButton.clear();
        if (card == Card::EmployeeSettings) s.tabTitle = QStringLiteral("Employee Defaults");
        else s.tabTitle = cardName(card);
    }
    if (card != Card::EmployeeSettings) {
        s.fields = fieldsOf({});
        // This box belongs to no record value, so it is added by hand after the fields of the
        // table, and only where existing employees could need the change.
        if (card == Card::General && variant == CardVariant::Maintenance) {
            Field reset;
            reset.control = QStringLiteral("cbResetID");
            reset.kind = FieldKind::Check;
            reset.caption = QStringLiteral("Reset all employee records?");
            reset.frame = QStringLiteral("Federal/State Identification Data");
            // A tick is an order, not data. Left in the snapshot, it would make the card count as
            // changed.
            reset.inSnapshot = false;
            s.fields.push_back(reset);
        }
        return {s};
    }

    // Employee Settings: three pages of frames.
    struct Page {
        const char* name;
        const char* title;
        // Frame captions from the settings table. fieldsOf() uses them to pick the values of the
        // page.
        QStringList frames;
    };
    // Not static, because two of the titles depend on the variant of this call.
    const std::vector<Page> pages = {
        {"tabT7Federal", "Federal Defaults", {"Federal Income Tax", "Social Security", "Medicare"}},
        {"tabT7State", variant == CardVariant::Maintenance ? "State Defaults/Reset" : "State Defaults",
         {"State Income Tax", "Disability Insurance", "Unemployment Ins.", "Other"}},
        {"tabT7Local", variant == CardVariant::Maintenance ? "Local Defaults/Reset" : "Local Defaults",
         {"W2 Box 19 [A]", "W2 Box 19 [B]"}},
    };
    std::vector<ui::CardSpec> out;
    for (const Page& p : pages) {
        ui::CardSpec page;
        // Only the card's name is taken from the base spec. Its button names and its outer tab
        // title do not reach the three pages.
        page.name = s.name;
        page.pageName = QString::fromLatin1(p.name);
        page.tabTitle = QString::fromLatin1(p.title);
        page.fields = fieldsOf(p.frames);
        if (variant == CardVariant::Maintenance) {
            // Runs parallel to resetBoxes(): entry 2, "Unemployment Ins.", belongs to cbResetSUI.
            // A new box needs an entry in both lists at the same position, or the loop would read
            // past the end of this one.
            static const char* frameOfBox[] = {"State Income Tax", "Disability Insurance", "Unemployment Ins.",
                                               "Other", "W2 Box 19 [A]", "W2 Box 19 [B]"};
            for (size_t i = 0; i < resetBoxes().size(); ++i) {
                // Puts the box on the page that holds its frame. The federal page gets none, since
                // no box is paired with a federal frame.
                if (!p.frames.contains(QString::fromLatin1(frameOfBox[i]))) continue;
                Field box;
                box.control = resetBoxes()[i].control;
                box.kind = FieldKind::Check;
                box.caption = QStringLiteral("Reset all employee records?");
                box.frame = QString::fromLatin1(frameOfBox[i]);
                box.inSnapshot = false;
                page.fields.push_back(box);
            }
        }
        out.push_back(page);
    }
    return out;
}

}  // namespace ovaft::employers
