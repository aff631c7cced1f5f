/*
 * Makes the entries through which Forms 940, 943 and 944 are built from a request, singly or for a
 * batch of employers. A build settles the period, loads the preparer values, opens the form and
 * returns either a refusal or the JSON, with a printable document when pages are wanted. The
 * functions capture nothing and read programValues() when they run, so they follow a tax year
 * changed after the entry was made.
 */
#include "returns/federal/annualentries.h"

#include "core/dates.h"
#include "core/programvalues.h"
#include "returns/federal/form940.h"
#include "returns/federal/form941.h"
#include "returns/federal/form940pages.h"
#include "returns/federal/form943.h"
#include "returns/federal/form943pages.h"
#include "returns/federal/form944.h"
#include "returns/federal/form944pages.h"

#include <set>

namespace ovaft::returns {

namespace {

// A blank period means the current tax year. Other text is only trimmed, not checked, which is why
// form940Entry compares the result itself.
QString yearOr(const QString& period) {
    return period.trimmed().isEmpty() ? programValues().taxYear.trimmed() : period.trimmed();
}

// `where` becomes part of the statement, so it must be fixed text, as it is in the callers here;
// values belong in `params`. The result ascends by employer number.
std::vector<int> employersWhere(data::Database& db, const QString& where, const QVariantList& params = {}) {
    std::vector<int> out;
    for (const data::Row& r : db.select(QStringLiteral("SELECT RNO FROM ER ") + where + QStringLiteral(" ORDER BY RNO"),
                                        params, QStringLiteral("ER")))
        out.push_back(static_cast<int>(r.integer(QStringLiteral("RNO"))));
    return out;
}

}  // namespace

FormEntry form940Entry() {
    FormEntry e;
    e.name = QStringLiteral("940");
    e.period = PeriodKind::Year;
    e.build = [](data::Database& db, const FormRequest& r) {
        FormResult out;
        const QString year = yearOr(r.period);
        // With tax year 2021 and next year 2022, only "2021" and "2022" pass. The test comes
        // before any database work, so a refused year leaves nothing loaded or saved.
        if (year != programValues().taxYear.trimmed() && year != programValues().nextYear.trimmed()) {
            out.refusal = QStringLiteral("The year of Form 940 is %1 or %2")
                              .arg(programValues().taxYear.trimmed(), programValues().nextYear.trimmed());
            return out;
        }
        // Must come before openForm940, which is handed programValues(): startingParties takes the
        // designee and preparer of a new copy from there.
        federal::loadPrepValuesIfNone(db);
        Opened940 o = openForm940(db, programValues(), r.employer, year, r.save);
        if (o.refusal) {
            out.refusal = o.refusal->text;
            return out;
        }
        // The form and heading are dereferenced only after the refusal check above; keep that
        // order.
        out.json = form940Json(*o.form);
        if (r.wantPages) out.document = composeForm940(*o.form, *o.heading);
        return out;
    };
    // One return per EIN, printed from its lowest employer number.
    e.batchEmployers = [](data::Database& db, const QString&) {
        // If employers 3 and 7 share a TID, the subquery keeps 3 and the batch skips 7.
        return employersWhere(db, QStringLiteral("WHERE RNO IN (SELECT min(RNO) FROM ER GROUP BY TID)"));
    };
    return e;
}

FormEntry form943Entry() {
    FormEntry e;
    e.name = QStringLiteral("943");
    e.period = PeriodKind::Year;
    e.build = [](data::Database& db, const FormRequest& r) {
        FormResult out;
        federal::loadPrepValuesIfNone(db);
        Opened943 o = openForm943(db, programValues(), r.employer, yearOr(r.period), r.save);
        if (o.refusal) {
            out.refusal = o.refusal->text;
            return out;
        }
        out.json = form943Json(*o.form);
        if (r.wantPages) out.document = composeForm943(*o.form, *o.heading);
        return out;
    };
    e.batchEmployers = [](data::Database& db, const QString&) {
        return employersWhere(db, QStringLiteral("WHERE TPYR = 'A'"));
    };
    return e;
}

FormEntry form944Entry() {
    FormEntry e;
    e.name = QStringLiteral("944");
    e.period = PeriodKind::QuarterEnd;
    e.build = [](data::Database& db, const FormRequest& r) {
        FormResult out;
        // With a short tax year of "21" a blank period becomes 12/31/21. batchLeftOut repeats this
        // default, and the two must agree for its list to match the forms built.
        const QString text = r.period.trimmed().isEmpty()
                                 ? QStringLiteral("12/31/") + programValues().taxYearShort.trimmed()
                                 : r.period.trimmed();
        const auto yearEnd = parseDateText(text);
        if (!yearEnd || yearEnd->month() != 12 || yearEnd->day() != 31) {
            out.refusal = QStringLiteral("Form 944 takes the year end date, 12/31/yy");
            return out;
        }
        // Never written over a fourth-quarter 941 or Schedule B from here: the
        // window asks first, the command line refuses.
        if (auto use = sharedRowUse944(db, r.employer, *yearEnd); use && (r.save || r.wantPages)) {
            // Only a request that saves or prints stops here; one that wants just the JSON goes on
            // to open the form.
            out.refusal = *use + QStringLiteral(" Form 944 is neither saved nor printed over it from the command line.");
            return out;
        }
        federal::loadPrepValuesIfNone(db);
        Opened944 o = openForm944(db, programValues(), r.employer, *yearEnd, r.save);
        if (o.refusal) {
            out.refusal = o.refusal->text;
            return out;
        }
        // openForm944 has already been given r.save; a copy it reports as "Working copy" is saved
        // again here, and a false result is reported as a locked copy. The status is compared word
        // for word, so a changed wording would skip this save without an error. The JSON comes
        // after it, so a refused save returns no figures.
        if (r.save && o.status == QLatin1String("Working copy") && !saveForm944(db, *o.form)) {
            out.refusal = QStringLiteral("The Form 944 copy is locked");
            return out;
        }
        out.json = form944Json(*o.form);
        if (r.wantPages) out.document = composeForm944(*o.form, *o.heading);
        return out;
    };
    e.batchEmployers = [](data::Database& db, const QString&) {
        return employersWhere(db, QStringLiteral("WHERE TPYR = 'R'"));
    };
    // Employers whose year-end rows hold a fourth-quarter 941 or Schedule B are not printed as a 944.
    e.batchLeftOut = [](data::Database& db, const QString& period) {
        std::vector<std::pair<int, QString>> out;
        const QString text = period.trimmed().isEmpty()
                                 ? QStringLiteral("12/31/") + programValues().taxYearShort.trimmed()
                                 : period.trimmed();
        const auto yearEnd = parseDateText(text);
        // A date that cannot be read leaves nobody out here; the build function refuses it for
        // each employer instead.
        if (!yearEnd) return out;
        // Uses the same condition as batchEmployers, which does not drop these employers itself.
        // Change the two together, or the list would name employers outside the batch or miss some
        // within it.
        for (int employer : employersWhere(db, QStringLiteral("WHERE TPYR = 'R'"))) {
            if (auto use = sharedRowUse944(db, employer, *yearEnd)) out.emplace_back(employer, *use);
        }
        return out;
    };
    return e;
}

}  // namespace ovaft::returns
