/*
 * Builds the starting column values for a new employer row and for a new employee row under an
 * employer. The employer's values come from the program's rates and wage bases; the employee's
 * come mostly from the employer row as it is stored, so edits made there carry over to employees
 * added later. ER_ columns decide which taxes apply, and EE_ columns supply most of the rates,
 * wage bases and withholding choices. Rates and wage bases are rounded on the way from employer to
 * employee. Both builders only return values, and the caller does the writing.
 */
#include "data/newrecorddefaults.h"

#include "core/fixedtext.h"

namespace ovaft::records {

using data::RowValues;

namespace {

// Row::flag counts exactly "Y" as on, so flags written here must keep this upper-case form.
const QString kYes = QStringLiteral("Y");
const QString kNo = QStringLiteral("N");

void blank(RowValues& row, std::initializer_list<const char*> columns) {
    for (const char* c : columns) row.set(QString::fromLatin1(c), QString());
}

// Joins the parts of a tax column's name: "ER_", "SUI" and "_FLG" give ER_SUI_FLG.
QString col(const char* prefix, const char* code, const char* suffix) {
    return QString::fromLatin1(prefix) + QString::fromLatin1(code) + QString::fromLatin1(suffix);
}

}  // namespace

// Cuts to one decimal more than shown, then rounds half up on that digit. With 4 shown decimals,
// 1.23456 becomes 1.2346, while 1.234549 is cut to 1.23454 and becomes 1.2345.
Rate employerBoxRate(Rate stored, int shownDecimals) {
    return stored.truncated(shownDecimals + 1).roundedHalfUp(shownDecimals);
}

// The same cut and rounding, to whole cents: 7000.0049 is cut to 7000.004 and gives 7000.00, while
// 7000.005 gives 7000.01.
Money boxWageBase(Money stored) { return stored.truncated(3).roundedHalfUp(2); }

// Decimals kept in an employee's rate for a tax. The code is matched in any case, and a code not
// listed gets 6.
int employeeRateDecimals(const QString& taxCode) {
    static const QStringList five = {QStringLiteral("SST"), QStringLiteral("MED"), QStringLiteral("SIT"),
                                     QStringLiteral("SDI")};
    return five.contains(taxCode.toUpper()) ? 5 : 6;
}

RowValues newEmployerDefaults(const ProgramValues& pv) {
    RowValues r(data::table(QStringLiteral("ER")));
    // General
    blank(r, {"N1", "N2", "TID", "STFILE_1", "ADDR1", "STR", "CITY", "ST_STATE", "ZIP", "ZIP4", "STIDNO"});
    r.set(QStringLiteral("IDT"), QStringLiteral("1")).set(QStringLiteral("TPYR"), QStringLiteral("R"));

    // Federal: the employer remits FUTA, social security and Medicare.
    r.set(QStringLiteral("ER_FUT_FLG"), kYes)
        .set(QStringLiteral("ER_FUT_PCT"), pv.futaRate)
        .set(QStringLiteral("ER_FUT_UPL"), pv.futaWageBase)
        .set(QStringLiteral("ER_SST_FLG"), kYes)
        .set(QStringLiteral("ER_SST_PCT"), pv.employerSocialSecurityRate)
        .set(QStringLiteral("ER_SST_UPL"), pv.socialSecurityWageBase)
        .set(QStringLiteral("ER_MED_FLG"), kYes)
        .set(QStringLiteral("ER_MED_PCT"), pv.medicareRate);
    blank(r, {"SIC_CODE"});

    // State and local: nothing remitted.
    for (const char* code : {"SDI", "SUI", "SX1", "LO1", "LO2"}) {
        // Rate and wage base are set to zero along with the flag, so a tax that is off carries no
        // amounts.
        r.set(col("ER_", code, "_FLG"), kNo).set(col("ER_", code, "_PCT"), Rate()).set(col("ER_", code, "_UPL"), Money());
    }
    // State income tax gets only a flag on the employer's side, which keeps SIT out of the loop
    // above; the EE_ loop below includes it.
    r.set(QStringLiteral("ER_SIT_FLG"), kNo).set(QStringLiteral("NJWKLYBASE"), Money());
    blank(r, {"OT_NAME", "STUIC_ID", "NJREGISTRATION", "L1_NAME", "L2_NAME", "COUNTY_CD", "MUNI_CD", "TAX_AREA"});

    // Employee defaults: FUTA always, FIT, social security and Medicare withheld.
    r.set(QStringLiteral("EE_FUT_FLG"), kYes)
        .set(QStringLiteral("EE_FIT_FLG"), kYes)
        .set(QStringLiteral("EE_SST_FLG"), kYes)
        .set(QStringLiteral("EE_SST_PCT"), pv.employeeSocialSecurityRate)
        .set(QStringLiteral("EE_SST_UPL"), pv.socialSecurityWageBase)
        .set(QStringLiteral("EE_MED_FLG"), kYes)
        .set(QStringLiteral("EE_MED_PCT"), pv.medicareRate);
    for (const char* code : {"SIT", "SDI", "SUI", "SX1", "LO1", "LO2"}) {
        r.set(col("EE_", code, "_FLG"), kNo).set(col("EE_", code, "_PCT"), Rate()).set(col("EE_", code, "_UPL"), Money());
    }

    // Contact/Signature and Foreign Address
    blank(r, {"CNAME", "CPHONE", "CFAX", "EMAIL", "SNAME", "STITLE", "FSTATE", "FZIP", "FCC"});
    r.set(QStringLiteral("US_ADDRESS"), kYes);
    return r;
}

// `er` must be a row of the employer table that includes the columns read here. `today` is passed
// in, so the result depends on the arguments alone.
RowValues newEmployeeDefaults(const data::Row& er, const QDate& today) {
    RowValues r(data::table(QStringLiteral("EE")));
    const QString taxState = er.text(QStringLiteral("STFILE_1")).trimmed();

    // General
    r.set(QStringLiteral("ERNO"), er.integer(QStringLiteral("RNO")))
        .set(QStringLiteral("IDT"), er.text(QStringLiteral("IDT")))
        .set(QStringLiteral("TID"), er.text(QStringLiteral("TID")))
        .set(QStringLiteral("TPYR"), er.text(QStringLiteral("TPYR")));
    blank(r, {"LN", "FN", "MN", "SUF", "SSN", "ADDR1", "STR", "CITY", "ST_STATE", "ZIP", "ZIP4", "SEX", "FSTATE",
              "FZIP", "FCC", "DEPT_NO"});
    // Both state columns start from the employer's STFILE_1. DOH and SEPDATE get real dates
    // because Row::date would return an invalid date for a null.
    r.set(QStringLiteral("TAXST"), taxState)
        .set(QStringLiteral("STFILE_1"), taxState)
        .set(QStringLiteral("STIDNO1"), er.text(QStringLiteral("STIDNO")))
        .set(QStringLiteral("DOH"), QDate(1940, 1, 1))
        .set(QStringLiteral("SEPDATE"), QDate(2039, 12, 31));
    for (const char* box : {"EMSTAT", "STAT_EMP", "DECEASED", "PEN_PLAN", "LEG_REP", "DEF_COMP", "SEASONAL", "PRVT_INS",
                            "HSE_EMP"}) {
        r.set(QString::fromLatin1(box), kNo);
    }
    r.set(QStringLiteral("CTRY_CODE"), kYes).set(QStringLiteral("DTLMT"), today);

    // A blank or null employer flag reads as not remitted.
    auto remits = [&](const char* code) { return er.flag(col("ER_", code, "_FLG")); };

    // Federal: the FUTA rate and wage base are the employer's whether or not
    // the employee is subject to FUTA.
    const QString fut = flagText(remits("FUT"));
    // Both flags follow ER_FUT_FLG, and EE_FUT_FLG is not consulted. The rate and wage base come
    // from the ER_ columns, unlike the taxes below, which take theirs from EE_.
    r.set(QStringLiteral("FUT_FLG"), fut)
        .set(QStringLiteral("FUT_WHFLG"), fut)
        .set(QStringLiteral("FUT_PCT"), employerBoxRate(er.rate(QStringLiteral("ER_FUT_PCT")), 4))
        .set(QStringLiteral("FUT_UPL"), boxWageBase(er.money(QStringLiteral("ER_FUT_UPL"))))
        .set(QStringLiteral("FIT_FLG"), kYes)
        .set(QStringLiteral("FIT_WHFLG"), kYes)
        .set(QStringLiteral("TIPS_FLAG"), kNo)
        .set(QStringLiteral("EIC_FLG"), kNo)
        .set(QStringLiteral("Qualified_Flag"), kNo);

    // Social security and Medicare are withheld whenever the employer remits them.
    const bool sst = remits("SST");
    // EE_SST_FLG plays no part here, nor does EE_MED_FLG for Medicare; only the rate and wage base
    // come from the EE_ columns. When the employer does not remit the tax, they are zero.
    r.set(QStringLiteral("SST_FLG"), flagText(sst)).set(QStringLiteral("SST_WHFLG"), flagText(sst));
    r.set(QStringLiteral("SST_PCT"),
          sst ? employerBoxRate(er.rate(QStringLiteral("EE_SST_PCT")), 4).truncated(employeeRateDecimals("SST")) : Rate());
    r.set(QStringLiteral("SST_UPL"), sst ? boxWageBase(er.money(QStringLiteral("EE_SST_UPL"))) : Money());
    const bool med = remits("MED");
    r.set(QStringLiteral("MED_FLG"), flagText(med)).set(QStringLiteral("MED_WHFLG"), flagText(med));
    r.set(QStringLiteral("MED_PCT"),
          med ? employerBoxRate(er.rate(QStringLiteral("EE_MED_PCT")), 4).truncated(employeeRateDecimals("MED")) : Rate());

    // State and local taxes: subject when the employer remits the tax,
    // withheld as the employer's default says.
    struct StateTax {
        const char* code;
        int shownDecimals;
    };
    // Each shownDecimals here equals employeeRateDecimals for its code. Change them together: if
    // only the shown decimals went up, the later cut would drop the added digit.
    for (const StateTax& t : {StateTax{"SIT", 5}, StateTax{"SDI", 5}, StateTax{"SUI", 6}, StateTax{"SX1", 6},
                              StateTax{"LO1", 6}, StateTax{"LO2", 6}}) {
        const bool on = remits(t.code);
        const QString code = QString::fromLatin1(t.code);
        r.set(code + QStringLiteral("_FLG"), flagText(on));
        // With ER_SUI_FLG "Y" and EE_SUI_FLG "N", the employee is subject but nothing is withheld,
        // and the rate and wage base are still copied. With ER_SUI_FLG "N", both flags are "N" and
        // both amounts zero, whatever the EE_ columns hold.
        r.set(code + QStringLiteral("_WHFLG"), flagText(on && er.flag(col("EE_", t.code, "_FLG"))));
        r.set(code + QStringLiteral("_PCT"),
              on ? employerBoxRate(er.rate(col("EE_", t.code, "_PCT")), t.shownDecimals)
                       .truncated(employeeRateDecimals(code))
                 : Rate());
        r.set(code + QStringLiteral("_UPL"), on ? boxWageBase(er.money(col("EE_", t.code, "_UPL"))) : Money());
    }
    // For other states these four columns are not set at all, rather than set to "N".
    if (taxState == QLatin1String("CA")) {
        for (const char* f : {"SDIEXMV_FLAG", "SDIEXMR_FLAG", "SDIEXMS_FLAG", "SDIEXMT_FLAG"}) r.set(QString::fromLatin1(f), kNo);
    }
    // The jurisdiction names are the employer's, also for taxes it does not remit.
    r.set(QStringLiteral("EEOT_NAME"), er.text(QStringLiteral("OT_NAME")).trimmed())
        .set(QStringLiteral("EEL1_NAME"), er.text(QStringLiteral("L1_NAME")).trimmed())
        .set(QStringLiteral("EEL2_NAME"), er.text(QStringLiteral("L2_NAME")).trimmed());
    return r;
}

}  // namespace ovaft::records
