/*
 * Holds the column layout of the program's database tables in one place and turns it into table
 * lookups and CREATE TABLE statements. One function per table fills a Builder in stored column
 * order and hands back the finished Table; buildAll gathers them. The first call to catalog()
 * builds everything once, indexes each table's columns and maps table names to tables, and later
 * calls share that result. Lookups by table or column name ignore case. The SQL writer walks the
 * same column lists, so a column added to a table's function reaches lookups and newly created
 * databases together.
 */
#include "data/schema.h"

#include <QStringList>

#include <initializer_list>
#include <string_view>
#include <stdexcept>

namespace ovaft::data {

namespace {

using T = ColumnType;

// Collects the columns of one table in order. The small helpers below cover
// the families of columns (one tax's settings, numbered slots, prefixed lists)
// so that no list of names is written out twice.
class Builder {
public:
    explicit Builder(QString name) { t_.name = std::move(name); }

    // The other adding helpers end here, so the order of calls is the order of the columns in the
    // table. Nothing checks for a repeated name: a second column of the same name would be listed
    // too, and CREATE TABLE would then name it twice.
    Builder& col(const QString& name, T type, int width = 0, int decimals = 0) {
        t_.columns.push_back(Column{name, type, width, decimals});
        return *this;
    }
    Builder& text(const QString& name, int width) { return col(name, T::Text, width); }
    Builder& integer(const QString& name, int width) { return col(name, T::Int, width); }
    Builder& money(const QString& name) { return col(name, T::Money); }
    Builder& rate(const QString& name) { return col(name, T::Rate); }
    Builder& date(const QString& name) { return col(name, T::Date); }
    Builder& flag(const QString& name) { return col(name, T::Flag, 1); }
    Builder& mark(const QString& name) { return col(name, T::Mark, 1); }
    Builder& hours(const QString& name) { return col(name, T::Number, 0, 2); }

    // Several columns of one type and width.
    Builder& many(std::initializer_list<const char*> names, T type, int width = 0) {
        // The width passes through typeWidth, so a list of flags or marks needs no width:
        // many({"A"}, T::Flag) adds the same column as flag("A").
        for (const char* n : names) col(QString::fromLatin1(n), type, typeWidth(type, width));
        return *this;
    }
    Builder& many(const QStringList& names, T type, int width = 0) {
        for (const QString& n : names) col(n, type, typeWidth(type, width));
        return *this;
    }

    // Moves the table out, so this must be the last call on a builder.
    Table take() { return std::move(t_); }
    // Lets a caller look at the columns so far without ending the build; form941 counts them this
    // way.
    const Table& peek() const { return t_; }

private:
    // Flags and marks are one character whatever width the caller passes, as flag() and mark()
    // make them.
    static int typeWidth(T type, int width) {
        return (type == T::Flag || type == T::Mark) ? 1 : width;
    }
    Table t_;
};

QString s(const char* latin1) { return QString::fromLatin1(latin1); }

// "01" .. "30" and the like.
QString two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// prefix + from..to + suffix, e.g. ("F941_LINE13", 'A', 'H').
QStringList letters(const QString& prefix, char from, char to) {
    // Both ends are included: 'A' to 'C' gives three names. If from lies after to, the list is
    // empty.
    QStringList out;
    for (char c = from; c <= to; ++c) out << prefix + QLatin1Char(c);
    return out;
}
QStringList numbered(const QString& prefix, int from, int to, const QString& suffix = {}, bool padded = false) {
    // Both ends are included. The prefix "RDED" from 1 to 5 with suffix "_TP" gives RDED1_TP to
    // RDED5_TP; with padded set, "LINEM" from 1 to 13 gives LINEM01 to LINEM13.
    QStringList out;
    for (int n = from; n <= to; ++n) out << prefix + (padded ? two(n) : QString::number(n)) + suffix;
    return out;
}

// The order here is the column order in both ER and EE. Adding a code adds four columns to each of
// the two families in ER and five columns to EE, but none to the pay records, whose list in
// payAmounts is separate.
const char* const kLocalTaxes[] = {"SDI", "SUI", "SX1", "LO1", "LO2"};

// One tax's employer or default settings in ER: prefix X _FLG/_PCT/_PMX/_UPL.
void erTaxFamily(Builder& b, const QString& prefix) {
    // The prefix carries its own underscore: "ER_" gives ER_SDI_FLG, ER_SDI_PCT, ER_SDI_PMX,
    // ER_SDI_UPL and then the same four for SUI. Each call adds 20 columns.
    for (const char* x : kLocalTaxes) {
        const QString p = prefix + s(x);
        b.flag(p + "_FLG").rate(p + "_PCT").money(p + "_PMX").money(p + "_UPL");
    }
}

Table nextId() {
    Builder b(s("NextID"));
    b.integer(s("NextRNO"), 4).integer(s("NextENo"), 4).text(s("cfgstatus"), 1).text(s("versionid"), 6)
        .text(s("screensize"), 2).text(s("Erseq"), 1).text(s("Eeseq"), 1).text(s("Prseq"), 1);
    return b.take();
}

Table prepId() {
    Builder b(s("PrepID"));
    b.text(s("TPDesigneeName"), 20).text(s("TPDesigneePhone"), 14).text(s("TPDesigneePIN"), 5)
        .text(s("PPrepSSN"), 9).text(s("PPrepFirmName"), 40).text(s("PPrepPhone"), 14).text(s("PPrepEIN"), 9)
        .text(s("PPrepStreet"), 40).text(s("PPrepCity"), 25).text(s("PPrepStateCd"), 2).text(s("PPrepZip"), 10)
        .flag(s("PPrepSelfYN")).text(s("PPrepName"), 30);
    return b.take();
}

// One row per employer, numbered by RNO. The tax settings come twice under different prefixes, ER_
// and EE_, so a tax added to one block usually needs a matching entry in the other.
Table employers() {
    Builder b(s("ER"));
    b.integer(s("RNO"), 4).text(s("N1"), 30).text(s("IDT"), 1).text(s("TID"), 9).text(s("TPYR"), 1)
        .text(s("N2"), 30).text(s("ADDR1"), 22).text(s("STR"), 40).text(s("CITY"), 25).text(s("ST_STATE"), 2)
        .text(s("ZIP"), 10).text(s("ZIP4"), 4).text(s("COUNTY_CD"), 7).text(s("FSTATE"), 23).text(s("FZIP"), 15)
        .text(s("FCC"), 2).text(s("MUNI_CD"), 6).text(s("TAX_AREA"), 7).text(s("L1_NAME"), 10)
        .text(s("L2_NAME"), 10).text(s("OT_NAME"), 10).text(s("US_ADDRESS"), 1).text(s("STFILE_1"), 5)
        .text(s("STIDNO"), 15).text(s("STUIC_ID"), 12).text(s("LO1_ID"), 15).text(s("LO2_ID"), 15)
        .text(s("SIC_CODE"), 6).text(s("ACCT_TYPE"), 1);

    // The employer's own tax settings.
    b.flag(s("ER_FUT_FLG")).rate(s("ER_FUT_PCT")).money(s("ER_FUT_UPL"));
    b.flag(s("ER_SST_FLG")).rate(s("ER_SST_PCT")).money(s("ER_SST_UPL"));
    // State income tax has only a switch on the employer's side; its rate and wage base exist only
    // among the employee defaults below, as EE_SIT_PCT and EE_SIT_UPL.
    b.flag(s("ER_SIT_FLG"));
    b.flag(s("ER_MED_FLG")).rate(s("ER_MED_PCT")).money(s("ER_MED_UPL"));
    // The FX1 switch is Text of width 1 here, while EE's own FX1_FLG is a Flag. Both are stored as
    // TEXT, so the difference shows only to code that looks at the column type.
    b.text(s("ER_FX1_FLG"), 1).rate(s("ER_FX1_PCT")).money(s("ER_FX1_UPL"));
    erTaxFamily(b, s("ER_"));

    // Defaults handed to new employees.
    b.flag(s("EE_FUT_FLG")).rate(s("EE_FUT_PCT")).money(s("EE_FUT_UPL"));
    b.flag(s("EE_FIT_FLG")).rate(s("EE_FIT_PCT")).money(s("EE_FIT_UPL"));
    b.flag(s("EE_SST_FLG")).rate(s("EE_SST_PCT")).money(s("EE_SST_UPL"));
    b.flag(s("EE_MED_FLG")).rate(s("EE_MED_PCT")).money(s("EE_MED_UPL"));
    b.text(s("EE_FX1_FLG"), 1).rate(s("EE_FX1_PCT")).money(s("EE_FX1_UPL"));
    b.flag(s("EE_SIT_FLG")).rate(s("EE_SIT_PCT")).money(s("EE_SIT_UPL"));
    erTaxFamily(b, s("EE_"));

    b.date(s("DTLMT")).money(s("EE_TIPS")).text(s("F941SEAS"), 1).money(s("NJWKLYBASE"))
        .text(s("RNAME"), 30).text(s("RTITLE"), 20).text(s("CNAME"), 25).text(s("CPHONE"), 10)
        .text(s("CFAX"), 10).text(s("EMAIL"), 40).text(s("SNAME"), 20).text(s("STITLE"), 20)
        .text(s("NJREGISTRATION"), 16).text(s("NBRDEDS"), 2);

    // Thirty deduction slots.
    for (int n = 1; n <= 30; ++n) {
        // The two digits follow the name directly, so slot 7 is ID07, TYPE07, W207 and TP07. The
        // loop adds 120 columns, grouped slot by slot.
        const QString nn = two(n);
        b.text(s("ID") + nn, 10).text(s("TYPE") + nn, 2).text(s("W2") + nn, 2).text(s("TP") + nn, 2);
    }
    b.text(s("BOX14A"), 20).text(s("BOX14B"), 20);
    return b.take();
}

// An employee row repeats the employer's IDT, TID and TPYR beside ERNO, with the same widths as in
// ER. A width changed in one table must be changed in the other, and in PR, which repeats these
// three too.
Table employees() {
    Builder b(s("EE"));
    b.integer(s("EENO"), 4).integer(s("ERNO"), 4).text(s("IDT"), 1).text(s("TID"), 9).text(s("TPYR"), 1)
        .text(s("LN"), 25).text(s("FN"), 15).text(s("MN"), 15).text(s("SUF"), 4).text(s("SSN"), 9)
        .text(s("ADDR1"), 22).text(s("STR"), 40).text(s("CITY"), 25).text(s("ST_STATE"), 2).text(s("ZIP"), 10)
        .text(s("ZIP4"), 4).text(s("TAXST"), 2).text(s("FSTATE"), 23).text(s("FZIP"), 15).text(s("FCC"), 2)
        .text(s("WTEL"), 10).text(s("HTEL"), 10).text(s("CLONE_FLAG"), 1).text(s("CTRY_CODE"), 1)
        .text(s("JOB_TITLE"), 30).text(s("DEPT_NO"), 5).text(s("STIDNO1"), 15).text(s("STFILE_1"), 5)
        .text(s("STIDNO2"), 15).text(s("STFILE_2"), 2);

    // W-2 check boxes and withholding elections.
    b.many({"DECEASED", "PEN_PLAN", "LEG_REP", "HSE_EMP", "PRVT_INS", "DEF_COMP", "SEASONAL"}, T::Text, 1);
    b.text(s("ETYPE"), 1);
    b.text(s("W2FSTAT"), 1).text(s("W2JOINT"), 1).text(s("W2EXEMPT"), 2).money(s("W2EXTRA"));
    b.text(s("S1FSTAT"), 1).text(s("ST1JOINT"), 1).text(s("S1EXEMPT"), 2).money(s("S1EXTRA"));
    b.text(s("SEX"), 1).date(s("DOH")).date(s("SEPDATE")).text(s("PAY_FREQ"), 1).hours(s("NUMHRS"))
        .text(s("EMPNO"), 10).text(s("EMSTAT"), 1);

    // Tax settings.
    b.text(s("FUT_FLG"), 1).flag(s("FUT_WHFLG")).rate(s("FUT_PCT")).money(s("FUT_UPL"));
    b.flag(s("FIT_FLG")).flag(s("FIT_WHFLG")).rate(s("FIT_PCT")).money(s("FIT_UPL"));
    b.flag(s("TIPS_FLAG"));
    b.flag(s("SST_FLG")).flag(s("SST_WHFLG")).rate(s("SST_PCT")).money(s("SST_UPL"));
    b.flag(s("MED_FLG")).flag(s("MED_WHFLG")).rate(s("MED_PCT")).money(s("MED_UPL"));
    b.flag(s("FX1_FLG")).rate(s("FX1_PCT")).money(s("FX1_UPL"));
    b.flag(s("SIT_FLG")).flag(s("SIT_WHFLG")).rate(s("SIT_PCT")).money(s("SIT_UPL"));
    // Written out rather than passed to erTaxFamily because each tax has a fifth column here: SDI
    // gives SDI_FLG, SDI_WHFLG, SDI_PCT, SDI_PMX and SDI_UPL.
    for (const char* x : kLocalTaxes) {
        const QString p = s(x);
        b.flag(p + "_FLG").flag(p + "_WHFLG").rate(p + "_PCT").money(p + "_PMX").money(p + "_UPL");
    }

    // Pay rates and recurring deductions.
    b.many({"STDRATE", "OT1RATE", "OT2RATE", "SHIFTRATE", "SICKRATE", "VACRATE", "HOLRATE", "OTHERRATE",
            "SALARY", "PAY_SALARY"},
           T::Money);
    // Each of the five slots has seven columns, but they do not stand together: the _TP and _DLT
    // columns of the slots follow further down in runs of their own. Code should therefore reach
    // them by name, not by an offset from RDED1_CODE.
    for (int n = 1; n <= 5; ++n) {
        const QString p = s("RDED") + QString::number(n);
        b.text(p + "_CODE", 10).text(p + "_FREQ", 1).text(p + "_FLG", 1).money(p + "_AMT").rate(p + "_PCT");
    }
    // These names do not all match the pay record's: sick pay is SICTP here but SICKTP in PR, and
    // the other rate is OTHERRATE here but OTHRATE there. Copying between the two tables by equal
    // names would miss them.
    b.many({"STDTP", "SICTP", "VACTP", "HOLTP", "OTHTP", "SALTP"}, T::Text, 2);
    b.many(numbered(s("RDED"), 1, 5, s("_TP")), T::Text, 2);
    b.date(s("DTLMT"));
    b.many(numbered(s("RDED"), 1, 5, s("_DLT")), T::Text, 10);
    b.money(s("SPLE1_AMT")).money(s("SPLE2_AMT")).rate(s("SPLE1_PCT")).rate(s("SPLE2_PCT"))
        .text(s("SPLE1_FLG"), 1).text(s("SPLE2_FLG"), 1);

    b.many({"EEOT_NAME", "EEL1_NAME", "EEL2_NAME"}, T::Text, 8);
    b.flag(s("EIC_FLG"));
    b.many({"W2_DC_Code", "W2_SDI_Code", "W2_SUI_Code", "W2_SX1_Code"}, T::Text, 1);
    b.flag(s("Qualified_Flag"));
    b.many({"SDIEXMV_FLAG", "SDIEXMR_FLAG", "SDIEXMS_FLAG", "SDIEXMT_FLAG", "STAT_EMP"}, T::Text, 1);
    return b.take();
}

// The wage and tax amounts of a pay record, in their stored order, without prefix.
// `withStateGross` adds SGROSS after FX1WH, as the period totals have it.
QStringList payAmounts(bool withStateGross) {
    // Gives 24 names, or 25 with SGROSS. EIC, FUTA, GROSS, SGROSS and TIPS stand alone; every
    // other amount is followed by its partner ending in WH.
    QStringList out{s("EIC"), s("FUTA"), s("FIT"), s("FITWH"), s("GROSS"), s("SS"), s("SSWH"), s("TIPS"),
                    s("MC"),  s("MCWH"), s("FX1"), s("FX1WH")};
    if (withStateGross) out << s("SGROSS");
    for (const char* x : {"SIT", "SDI", "SUI", "SX1", "LO1", "LO2"}) out << s(x) << s(x) + "WH";
    return out;
}

QStringList prefixed(const QString& prefix, const QStringList& names) {
    QStringList out;
    for (const QString& n : names) out << prefix + n;
    return out;
}

// One row per employee and pay date. createSql puts a UNIQUE constraint on EENO and PDATE for this
// table by name, so renaming either column here means changing the constraint there as well.
Table payRecords() {
    Builder b(s("PR"));
    b.integer(s("EENO"), 4).text(s("IDT"), 1).text(s("TID"), 9).text(s("TPYR"), 1).text(s("LN"), 25)
        .text(s("FN"), 15).text(s("MN"), 15).text(s("SUF"), 4).text(s("SSN"), 9).date(s("PDATE"))
        .text(s("TAXST"), 2).text(s("QNO"), 1).text(s("QYR"), 4).text(s("REP_FLAG"), 1)
        .text(s("CHK_DATE"), 10).text(s("CHK_NO"), 10).text(s("PP_CHECK"), 10);

    // The same list under three prefixes gives 24 + 25 + 25 = 74 money columns. Only the quarter
    // and year totals have SGROSS; there is no PP_SGROSS.
    b.many(prefixed(s("PP_"), payAmounts(false)), T::Money);
    b.many(prefixed(s("QTD_"), payAmounts(true)), T::Money);
    b.many(prefixed(s("YTD_"), payAmounts(true)), T::Money);

    // Hours and rates of each kind of pay; only some kinds keep a TP code.
    struct Kind {
        const char* name;
        // Decides whether a two-character TP column comes ahead of the rate and hours.
        bool hasTp;
    };
    for (const Kind& k : {Kind{"STD", true}, Kind{"OT1", false}, Kind{"OT2", false}, Kind{"SHIFT", false},
                          Kind{"SICK", true}, Kind{"VAC", true}, Kind{"HOL", true}, Kind{"OTH", true}}) {
        const QString p = s(k.name);
        // STD gives STDTP, STDRATE, STDHRS and STDHYTD; OT1 has no TP and starts at OT1RATE.
        if (k.hasTp) b.text(p + "TP", 2);
        b.money(p + "RATE").hours(p + "HRS").hours(p + "HYTD");
    }

    for (int n = 1; n <= 5; ++n) {
        const QString p = s("DED") + QString::number(n);
        b.text(p + "_CODE", 10).text(p + "_TP", 2).money(p + "_AMT");
    }
    b.many(numbered(s("DED"), 1, 5, s("_DLT")), T::Text, 10);
    b.money(s("NETPAY")).money(s("PP_SALARY"));
    // Gives OTDED1 to OTDED3 and then OTPMT1 to OTPMT3, each with a description, an amount and a
    // flag: 18 columns.
    for (const char* kind : {"OTDED", "OTPMT"}) {
        for (int n = 1; n <= 3; ++n) {
            const QString p = s(kind) + QString::number(n);
            b.text(p + "_DSC", 20).money(p + "_AMT").text(p + "_FLG", 1);
        }
    }
    b.date(s("DTLMT"));
    b.money(s("SPLS1_AMT")).money(s("SPLS2_AMT")).text(s("SPLS1_FLG"), 1).text(s("SPLS2_FLG"), 1);

    // These go through col() because hours() fixes the decimals at 2, and the pay-period figure
    // has 3. Adding up periods into the quarter's column therefore means going from three decimals
    // to two.
    b.col(s("PP_NJWKS"), T::Number, 0, 3).col(s("QTD_NJWKS"), T::Number, 0, 2);
    b.money(s("PP_DC")).money(s("QTD_DC")).money(s("YTD_DC"));
    return b.take();
}

Table stateOptions() {
    Builder b(s("QTRST"));
    b.text(s("ST_STATE"), 2).text(s("ST_NAME"), 20);
    b.many({"SPECIAL", "SUPPORT", "FORM9413", "FORM9414", "FORM9416", "STATE_W", "TOTAL_W", "EXCESS_W",
            "SEPRDATE", "WKSWRKD", "LASTNM_1ST", "INITL_ONLY"},
           T::Flag);
    b.many(prefixed(s("TDC_"), {s("FUT"), s("FIC"), s("SIT"), s("SDI"), s("SUI"), s("SX1"), s("LO1"), s("LO2")}),
           T::Flag);
    return b.take();
}

// Paid preparer's name, firm, address and phone as every return keeps them.
void preparerNameAndAddress(Builder& b, const QString& p) {
    // The prefix includes its underscore, as in "F940_" for F940_P6NAME. The signature date,
    // phone, EIN and SSN are added by each return after this call, since their order differs: F943
    // has the SSN before the EIN, the other two the reverse.
    b.text(p + "P6NAME", 40).text(p + "P6INAME", 30).text(p + "P6STREET", 30).text(p + "P6CITY", 30)
        .text(p + "P6STATE", 2).text(p + "P6ZIP", 9);
}

Table form940() {
    Builder b(s("F940"));
    b.integer(s("ERNO"), 4).text(s("F940YR"), 4);
    b.many({"F940EZFLAG", "F940QB", "F940QC", "F940QEND", "F940QAMEND"}, T::Flag);
    b.many({"F940P11", "F940P12", "F940P13", "F940P14", "F940P15", "F940P21", "F940P22", "F940P24", "F940P25",
            "F940P26", "F940P27", "F940P28", "F940P29", "F940210"},
           T::Money);
    b.flag(s("F940REFUND")).flag(s("F940APPLYTONEXT"));
    // Five numbered rows laid out one kind of column at a time: row 1 is F940P33A1, F940P33B1A,
    // F940P33E1 and F940P33F1, so its values are not neighbours in the table.
    b.many(numbered(s("F940P33A"), 1, 5), T::Text, 2);
    b.many(numbered(s("F940P33B"), 1, 5, s("A")), T::Text, 1);
    b.many(numbered(s("F940P33E"), 1, 5), T::Rate);
    b.many(numbered(s("F940P33F"), 1, 5), T::Money);
    b.money(s("F940P33G1"));
    b.many({"F940P31", "F940P32", "F940P33", "F940P34", "F940P3TOT"}, T::Money);
    b.mark(s("TPYN")).text(s("TPNAME"), 20).text(s("TPPHONE"), 14).text(s("TPPIN"), 5);
    b.mark(s("F940_PART5")).text(s("F940_P5NAME"), 20).text(s("F940_P5TITLE"), 20).date(s("F940_P5SIGDATE"))
        .text(s("F940_P5PHONE"), 14);
    b.mark(s("F940_PART6"));
    preparerNameAndAddress(b, s("F940_"));
    b.date(s("F940_P6SIGDATE")).text(s("F940_P6PHONE"), 14).text(s("F940_P6EIN"), 9).text(s("F940_P6SSN"), 9)
        .mark(s("F940_P6SELFEMP"));
    b.text(s("F940_PV"), 1).money(s("F940_PVAMT"));
    b.text(s("F940_LOCKED"), 1);
    b.many(numbered(s("F940SA"), 1, 5), T::Money);
    return b.take();
}

// The Form 941 columns up to line 5e; the consolidated return repeats them
// under its own prefix.
constexpr int kCommon941Columns = 70;

// The first 70 columns double as the template for C941, so their order and number matter beyond
// this table. A column meant for F941 alone belongs after the assertion.
Table form941() {
    Builder b(s("F941"));
    const QString p = s("F941_");
    b.integer(p + "ERNO", 4).date(p + "RUNDATE").integer(p + "LINE1", 4).money(p + "LINE2").money(p + "LINE3")
        .mark(p + "LINE4");
    b.many(prefixed(p, {s("LINE5AC1"), s("LINE5AC2"), s("LINE5BC1"), s("LINE5BC2"), s("LINE5CC1"),
                        s("LINE5CC2"), s("LINE5D"), s("LINE6"), s("LINE7A"), s("LINE7B"), s("LINE7C"),
                        s("LINE7D"), s("LINE8"), s("LINE9"), s("LINE10"), s("LINE11"), s("LINE12A"),
                        s("LINE12B"), s("LINE13"), s("LINE14"), s("LINE15")}),
           T::Money);
    b.mark(p + "APPLYTONEXT").mark(p + "REFUND").text(p + "LINE16", 2);
    b.many(letters(p + "LINE17", 'A', 'C'), T::Mark);
    b.many(prefixed(p, {s("LINE17M1"), s("LINE17M2"), s("LINE17M3"), s("LINE17TOT")}), T::Money);
    b.mark(p + "LINE18").date(p + "LINE18DATE").mark(p + "LINE19");
    b.mark(p + "PART4").text(p + "TPNAME", 20).text(p + "TPPHONE", 14).text(p + "TPPIN", 5);
    b.mark(p + "PART5").text(p + "P5NAME", 20).text(p + "P5TITLE", 20).date(p + "P5SIGDATE")
        .text(p + "P5PHONE", 14);
    preparerNameAndAddress(b, p);
    b.date(p + "P6SIGDATE").text(p + "P6PHONE", 14).text(p + "P6EIN", 9).text(p + "P6SSN", 9)
        .mark(p + "P6SELFEMP");
    b.mark(p + "PART6").mark(p + "PV").money(p + "PVAMT").mark(p + "LOCKED");
    b.many(prefixed(p, {s("LINE6A"), s("LINE6B"), s("LINE6C"), s("LINE12C"), s("LINE12D"), s("LINE5E")}),
           T::Money);
    // Checks the count where the shared part ends. A column added or removed above must be matched
    // in kCommon941Columns, or C941 would gain or lose a column at its end; release builds of Qt
    // code normally leave this check out.
    Q_ASSERT(static_cast<int>(b.peek().columns.size()) == kCommon941Columns);

    // Lines of the 2021 form.
    b.many(prefixed(p, {s("LINE5A1C1"), s("LINE5A1C2"), s("LINE5A2C1"), s("LINE5A2C2")}), T::Money);
    b.many(letters(p + "LINE13", 'A', 'H'), T::Money);
    b.money(p + "LINE19QualHealthPlan");
    b.many(numbered(p + "LINE", 20, 25), T::Money);
    return b.take();
}

Table scheduleB() {
    Builder b(s("F941B"));
    b.integer(s("ERNO"), 4).date(s("RUNDATE"));
    // Every month gets 31 day columns whatever its length, followed by its total: M101 to M131 and
    // M1TOTAL, then M2 and M3 alike. The day is padded so that M1 with day 1 reads M101.
    for (int m = 1; m <= 3; ++m) {
        const QString p = s("M") + QString::number(m);
        b.many(numbered(p, 1, 31, {}, true), T::Money);
        b.money(p + "TOTAL");
    }
    b.money(s("QTRTOTAL"));
    return b.take();
}

// Needs the finished F941 table with at least kCommon941Columns columns, since the loop reads that
// many without checking the size.
Table consolidated941(const Table& f941) {
    Builder b(s("C941"));
    for (int i = 0; i < kCommon941Columns; ++i) {
        Column c = f941.columns[static_cast<size_t>(i)];
        // Drops the five characters of "F941_" and puts the new prefix in front: F941_LINE2
        // becomes C941_LINE2. This holds only while each shared column starts with that prefix.
        // The change is made on a copy, so F941 keeps its own names.
        c.name = s("C941_") + c.name.mid(5);
        b.col(c.name, c.type, c.width, c.decimals);
    }
    return b.take();
}

Table form943() {
    Builder b(s("F943"));
    b.integer(s("ERNO"), 4).text(s("F943YR"), 4).flag(s("LASTREPORT_FLAG")).integer(s("MARCH12EMPLOYEES"), 5);
    b.many(numbered(s("LINE"), 2, 14), T::Money);
    b.many(numbered(s("LINEM"), 1, 13, {}, true), T::Money);
    b.many({"REFUND_FLAG", "APPLIED_FLAG", "SEMI_FLAG", "MONTHLY_FLAG"}, T::Flag);
    b.mark(s("TPYN")).text(s("TPNAME"), 20).text(s("TPPHONE"), 14).text(s("TPPIN"), 5);
    b.mark(s("F943_PART5")).text(s("F943_P5NAME"), 20).text(s("F943_P5TITLE"), 20).date(s("F943_P5SIGDATE"))
        .text(s("F943_P5PHONE"), 10);
    b.mark(s("F943_PART6"));
    preparerNameAndAddress(b, s("F943_"));
    b.text(s("F943_P6ADDRESS"), 52).date(s("F943_P6SIGDATE")).text(s("F943_P6PHONE"), 14)
        .text(s("F943_P6SSN"), 9).text(s("F943_P6EIN"), 9).mark(s("F943_P6SELFEMP"));
    b.mark(s("F943_PV")).money(s("F943_PVAMT")).mark(s("F943_LOCKED"));
    // Lines 9 and 12b are amounts like the rest (the older whole-dollar columns lost cents).
    b.money(s("F943_LINE7A")).money(s("F943_LINE7B")).money(s("F943_LINE13C")).money(s("F943_LINE13D"));
    return b.take();
}

// One switch per tax, named prefix + tax, as the deduction and group tables keep them.
QStringList taxSwitches(const QString& prefix, bool shortFuta) {
    // Ten names per call. Only the pay deductions ask for the short form, giving PDFUT where the
    // others have ERDFUTA, EEDFUTA and GRFUTA, so code that builds these names from a tax code
    // must handle that one case.
    return prefixed(prefix, {shortFuta ? s("FUT") : s("FUTA"), s("FIT"), s("MC"), s("SS"), s("SIT"), s("SDI"),
                             s("SUI"), s("SX1"), s("LO1"), s("LO2")});
}

Table employerDeductions() {
    Builder b(s("ERDED"));
    b.integer(s("ERNO"), 4).text(s("ERDSEQ"), 2).text(s("ERDID"), 10).text(s("ERDW2ID"), 2);
    b.many(taxSwitches(s("ERD"), false), T::Text, 1);
    b.text(s("ERDTYPE"), 2).text(s("ERDW2DESC"), 16);
    return b.take();
}

Table employeeDeductions() {
    Builder b(s("EEDED"));
    b.integer(s("ERNO"), 4).integer(s("EENO"), 4).text(s("EEDID"), 10).text(s("EEDW2ID"), 2);
    b.many(taxSwitches(s("EED"), false), T::Text, 1);
    b.text(s("EEDFREQ"), 1).text(s("EEDTYPE"), 2).money(s("EEDFAMT")).rate(s("EEDFPCT"));
    b.many({"EEDPAYMIN", "EEDMIN", "EEDMAX", "EEDTMAXWH", "EEDTMAXGROSS"}, T::Money);
    b.text(s("EEDW2DESC"), 16);
    return b.take();
}

Table payDeductions() {
    Builder b(s("PRDED"));
    b.integer(s("PDEENO"), 4).date(s("PDDATE")).text(s("PDTYPE"), 2).text(s("PDID"), 3).money(s("PDAMT"));
    b.many(taxSwitches(s("PD"), true), T::Text, 1);
    return b.take();
}

Table elections() {
    Builder b(s("Elections"));
    b.text(s("DESCID"), 10).text(s("DESCRIPTION"), 40).text(s("ETYPE"), 2).text(s("GROUPID"), 10)
        .text(s("STATUS"), 1);
    return b.take();
}

Table electives() {
    Builder b(s("ELECTIVES"));
    b.text(s("DESCID"), 10).text(s("DESCRIPTION"), 40);
    return b.take();
}

Table options() {
    Builder b(s("Options"));
    b.text(s("OPTID"), 10).text(s("OPTDESC"), 40);
    return b.take();
}

Table groups() {
    Builder b(s("Groups"));
    b.text(s("GID"), 10).text(s("GDESC"), 40);
    b.many(taxSwitches(s("GR"), false), T::Text, 1);
    return b.take();
}

// The order here is the order in which allTables() lists the tables.
std::vector<Table> buildAll() {
    std::vector<Table> all;
    all.push_back(nextId());
    all.push_back(prepId());
    all.push_back(employers());
    all.push_back(employees());
    all.push_back(payRecords());
    all.push_back(stateOptions());
    all.push_back(form940());
    Table f941 = form941();
    // C941 is derived while f941 still holds its columns; after the move below, f941 must not be
    // read. Keeping both as locals also lets F941B stand between them in the list.
    Table c941 = consolidated941(f941);
    all.push_back(std::move(f941));
    all.push_back(scheduleB());
    all.push_back(std::move(c941));
    all.push_back(form943());
    all.push_back(employerDeductions());
    all.push_back(employeeDeductions());
    all.push_back(payDeductions());
    all.push_back(elections());
    all.push_back(electives());
    all.push_back(options());
    all.push_back(groups());
    return all;
}

// Dates are stored as text, and money and rates as whole numbers rather than floating point. The
// switch has no default, so compilers can warn when a new column type is not handled; the last
// return serves only a value outside the listed ones.
const char* storageType(ColumnType t) {
    switch (t) {
    case T::Text:
    case T::Flag:
    case T::Mark:
    case T::Date: return "TEXT";
    case T::Int:
    case T::Money:
    case T::Rate:
    case T::Number: return "INTEGER";
    }
    return "TEXT";
}

}  // namespace

// Names that count as equal without regard to case must give the same hash, or a map would look
// for them in the wrong bucket. "Er" and "ER" both go in as 'e', 'r'.
size_t CaseFreeHash::operator()(const QString& name) const noexcept {
    // Each unit folded as QString::compare folds it without regard to case
    // (a low surrogate together with the high one before it).
    size_t h = 1469598103934665603ull;
    char32_t last = 0;
    for (const QChar ch : name) {
        const char16_t u = ch.unicode();
        char32_t folded;
        if (u < 0x80) {
            // ASCII letters are folded by adding 32, so 'A' (65) becomes 'a' (97), which spares
            // table and column names the Unicode lookup.
            folded = (u >= 'A' && u <= 'Z') ? char32_t(u + ('a' - 'A')) : char32_t(u);
        } else {
            char32_t ucs4 = u;
            // A high surrogate is first hashed by itself; the low one after it is joined with it
            // into the full character before folding, because half a pair has no case of its own.
            if (QChar::isLowSurrogate(u) && QChar::isHighSurrogate(last)) ucs4 = QChar::surrogateToUcs4(last, u);
            folded = QChar::toCaseFolded(ucs4);
        }
        // Keeps the raw unit, not the folded one, since the next pass needs the high surrogate
        // itself.
        last = u;
        h = (h ^ folded) * 1099511628211ull;
    }
    return h;
}

void ColumnIndex::build(const std::vector<Column>& columns) {
    // Positions are taken once, so the index must be built again after columns are added, removed
    // or reordered. Clearing first makes a repeated call start afresh.
    positions_.clear();
    positions_.reserve(columns.size());
    // The first of two columns of one name wins, as in a search in order.
    for (size_t i = 0; i < columns.size(); ++i) positions_.emplace(columns[i].name, static_cast<int>(i));
}

// Returns null for an unknown name. The pointer leads into the table's own column list and lasts
// only as long as that list is unchanged.
const Column* Table::find(const QString& columnName) const {
    const int i = indexOf(columnName);
    return i < 0 ? nullptr : &columns[static_cast<size_t>(i)];
}

int Table::indexOf(const QString& columnName) const {
    // Tables from the catalog have their index built and answer from it; a table still without one
    // is searched in order. Either way a missing column gives -1.
    if (index.built()) return index.find(columnName);
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(columnName, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

namespace {

// byName points at the elements of tables, so tables must not grow or be reassigned once the map
// is filled.
struct Catalog {
    std::vector<Table> tables;
    std::unordered_map<QString, const Table*, CaseFreeHash, CaseFreeEqual> byName;
};

const Catalog& catalog() {
    // A local static is set up on first use, and C++ makes other threads wait until it is done, so
    // no start-up call is needed and the catalog is built once.
    static const Catalog c = [] {
        Catalog made;
        made.tables = buildAll();
        made.byName.reserve(made.tables.size());
        // Runs only after the vector is complete: adding a table later could move the elements and
        // leave the pointers in byName dangling.
        for (Table& t : made.tables) {
            t.index.build(t.columns);
            made.byName.emplace(t.name, &t);
        }
        // Returning the local either builds it in place or moves it. A moved vector keeps its
        // elements where they are, so the pointers stay valid; a copied Catalog would have a map
        // pointing into the original.
        return made;
    }();
    return c;
}

}  // namespace

const std::vector<Table>& allTables() { return catalog().tables; }

const Table* findTable(const QString& name) {
    const auto& byName = catalog().byName;
    const auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

// For names the caller expects to exist: an unknown one throws std::logic_error. Where a name may
// be missing, findTable returns null instead.
const Table& table(const QString& name) {
    const Table* t = findTable(name);
    if (!t) throw std::logic_error("unknown table " + name.toStdString());
    return *t;
}

// Both dialects share the column order and the pay record's UNIQUE constraint; the server form
// differs in its BIGINT columns and the added rowid. For ELECTIVES the plain form is CREATE TABLE
// ELECTIVES (DESCID TEXT, DESCRIPTION TEXT).
static QString createSql(const Table& t, bool server) {
    QStringList parts;
    for (const Column& c : t.columns) {
        const char* type = storageType(c.type);
        // Money in ten-thousandths passes 2^31 at $214,748.
        if (server && std::string_view(type) == "INTEGER") type = "BIGINT";
        // Only name and storage type reach the database. Widths and decimals stay in the Column,
        // so the database itself does not hold a text to its width.
        parts << c.name + QLatin1Char(' ') + QLatin1String(type);
    }
    // The order rows were stored in, which SQLite keeps by itself as rowid;
    // last, so the column table's columns keep their places.
    if (server) parts << QStringLiteral("rowid BIGINT GENERATED BY DEFAULT AS IDENTITY");
    // A pay record is identified by its employee and pay date.
    if (t.name.compare(QLatin1String("PR"), Qt::CaseInsensitive) == 0) parts << QStringLiteral("UNIQUE (EENO, PDATE)");
    // Both values are passed in a single arg() call, so a percent sign and digit within the first
    // would not be taken for a placeholder.
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(t.name, parts.join(QStringLiteral(", ")));
}

QString createTableSql(const Table& t) { return createSql(t, false); }
QString createServerTableSql(const Table& t) { return createSql(t, true); }

const std::vector<StateName>& states() {
    // The fifty states and the District of Columbia, 51 entries, without territories. The order is
    // by name except that Arkansas precedes Arizona, so a binary search by name or code would not
    // work. The longest name has 20 characters, the width of ST_NAME in QTRST.
    static const std::vector<StateName> list = {
        {"AL", "Alabama"},        {"AK", "Alaska"},         {"AR", "Arkansas"},
        {"AZ", "Arizona"},        {"CA", "California"},     {"CO", "Colorado"},
        {"CT", "Connecticut"},    {"DE", "Delaware"},       {"DC", "District of Columbia"},
        {"FL", "Florida"},        {"GA", "Georgia"},        {"HI", "Hawaii"},
        {"ID", "Idaho"},          {"IL", "Illinois"},       {"IN", "Indiana"},
        {"IA", "Iowa"},           {"KS", "Kansas"},         {"KY", "Kentucky"},
        {"LA", "Louisiana"},      {"ME", "Maine"},          {"MD", "Maryland"},
        {"MA", "Massachusetts"},  {"MI", "Michigan"},       {"MN", "Minnesota"},
        {"MS", "Mississippi"},    {"MO", "Missouri"},       {"MT", "Montana"},
        {"NE", "Nebraska"},       {"NV", "Nevada"},         {"NH", "New Hampshire"},
        {"NJ", "New Jersey"},     {"NM", "New Mexico"},     {"NY", "New York"},
        {"NC", "North Carolina"}, {"ND", "North Dakota"},   {"OH", "Ohio"},
        {"OK", "Oklahoma"},       {"OR", "Oregon"},         {"PA", "Pennsylvania"},
        {"RI", "Rhode Island"},   {"SC", "South Carolina"}, {"SD", "South Dakota"},
        {"TN", "Tennessee"},      {"TX", "Texas"},          {"UT", "Utah"},
        {"VT", "Vermont"},        {"VA", "Virginia"},       {"WA", "Washington"},
        {"WV", "West Virginia"},  {"WI", "Wisconsin"},      {"WY", "Wyoming"},
    };
    return list;
}

}  // namespace ovaft::data
