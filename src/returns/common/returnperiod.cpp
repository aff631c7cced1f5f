/*
 * Works out what a quarterly return needs before it opens: the employer row, the check of its type
 * and the quarter its end date falls in. openQuarterlyReturn runs these steps in that order and
 * stops at the first refusal. Quarters and years are taken from the program-wide values, so the
 * same date can give another result once the tax year there changes.
 */
#include "returns/common/returnperiod.h"

#include "core/dates.h"
#include "core/programvalues.h"

namespace ovaft::returns {

// A next-year period has quarter 1 in its own year but number 5 in the program-wide tables. With
// tax year 2021, the quarter ending 03/31/22 gives 5 and the one ending 03/31/21 gives 1.
int ReportPeriod::programQuarter() const { return isNextYear() ? 5 : quarter; }

bool ReportPeriod::isNextYear() const { return year == programValues().nextYear.trimmed(); }

std::optional<ReportPeriod> reportPeriodOf(const QDate& quarterEnd) {
    if (!quarterEnd.isValid()) return std::nullopt;
    const ProgramValues& v = programValues();
    // Takes the first quarter end on or after the date, so the five dates must ascend. With ends
    // from 03/31/21 to 03/31/22, 06/30/21 stops at q = 1 and gives quarter 2 of the tax year;
    // 03/31/22 stops at q = 4 and gives quarter 1 of the next year.
    for (int q = 0; q < 5; ++q) {
        if (quarterEnd <= v.quarterEndDate[static_cast<size_t>(q)]) {
            ReportPeriod p;
            p.quarterEnd = quarterEnd;
            p.quarter = q < 4 ? q + 1 : 1;
            p.year = q < 4 ? v.taxYear.trimmed() : v.nextYear.trimmed();
            return p;
        }
    }
    return std::nullopt;
}

std::optional<ReportPeriod> reportPeriodOf(const QString& quarterEndText) {
    const auto d = parseDateText(quarterEndText.trimmed());
    if (!d) return std::nullopt;
    return reportPeriodOf(*d);
}

std::optional<data::Row> readEmployer(data::Database& db, int employerKey) {
    return db.selectOne(QStringLiteral("SELECT * FROM ER WHERE RNO = %1").arg(employerKey), {}, QStringLiteral("ER"),
                        QStringLiteral("Reading the employer"));
}

EmployerHeading employerHeadingOf(const data::Row& r) {
    EmployerHeading h;
    auto t = [&r](const char* c) { return r.text(QString::fromLatin1(c)).trimmed(); };
    h.key = static_cast<int>(r.integer(QStringLiteral("RNO")));
    h.name = t("N1");
    h.tradeName = t("N2");
    h.suite = t("ADDR1");
    h.street = t("STR");
    h.city = t("CITY");
    h.state = t("ST_STATE");
    h.zip = t("ZIP");
    if (h.zip.isEmpty()) h.zip = QStringLiteral("00000");
    h.zip4 = t("ZIP4");
    h.idt = t("IDT");
    h.tid = t("TID");
    h.type = t("TPYR");
    h.taxingState = t("STFILE_1");
    h.signerName = t("SNAME");
    h.signerTitle = t("STITLE");
    h.phone = t("CPHONE");
    return h;
}

QString employerTypeName(const QString& type) {
    if (type == QLatin1String("A")) return QStringLiteral("Agricultural");
    if (type == QLatin1String("H")) return QStringLiteral("Household");
    if (type == QLatin1String("R")) return QStringLiteral("Regular");
    return QStringLiteral(" ");
}

std::optional<QString> employerTypeRefusal(const QString& formName, const QString& type, const QString& accepted) {
    const QString t = type.trimmed();
    // The empty test is needed because contains() is true for an empty string, which would let a
    // blank type through. `accepted` is searched as text, so "AR" takes both A and R.
    if (!t.isEmpty() && accepted.contains(t)) return std::nullopt;
    return QStringLiteral(" Cancelled. Form %1 cannot be used. Type of Employer is ").arg(formName) +
           employerTypeName(t);
}

ReturnOpening openQuarterlyReturn(data::Database& db, int employerKey, const QString& formName,
                                  const QString& acceptedTypes, const QDate& quarterEnd,
                                  const ReturnOpeningCaptions& captions) {
    ReturnOpening out;
    const auto er = readEmployer(db, employerKey);
    if (!er) {
        out.refusal.push_back({QStringLiteral(" Employer not found "), captions.notFound, MsgStyle::Warning});
        return out;
    }
    out.employer = employerHeadingOf(*er);
    if (auto refusal = employerTypeRefusal(formName, out.employer.type, acceptedTypes)) {
        out.refusal.push_back({*refusal, captions.typeRefused, MsgStyle::Warning});
        return out;
    }
    const auto period = reportPeriodOf(quarterEnd);
    if (!period) {
        out.refusal.push_back(
            {QStringLiteral(" Select quarter end date for the report"), captions.noQuarter, MsgStyle::Warning});
        return out;
    }
    // Reached only with an accepted employer type and a known quarter. After a refusal the period
    // keeps its defaults (quarter 0), so callers must look at `refusal` first.
    out.period = *period;
    return out;
}

QString headingIdNumber(const QString& tid, const QString& idt) {
    const QString digits = tid.trimmed();
    // Only "0" selects the 3-2-4 grouping; any other IDT, blank included, is grouped as an EIN.
    if (idt.trimmed() == QLatin1String("0"))
        return digits.left(3) + u'-' + digits.mid(3, 2) + u'-' + digits.mid(5);
    return digits.left(2) + u'-' + digits.mid(2);
}

}  // namespace ovaft::returns
