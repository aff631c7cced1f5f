/*
 * Turns the build's constants into one shared set of program-wide values: rates and amounts parsed
 * from text, the tax year with its neighbours, and dates for five quarters, the fifth being the
 * first quarter of the next year. The set is filled on the first call of programValues(), and
 * callers get a reference to it, so a change made through one is seen by the others. The chosen
 * database location is kept apart from the set; while it is empty, the location is built from the
 * database name in the set.
 */
#include "core/programvalues.h"

#include "core/buildconstants.h"

#include <QDir>

#include <stdexcept>

namespace ovaft {

namespace {
Rate rateOf(const char* text) {
    auto r = Rate::parse(QString::fromLatin1(text));
    // A constant that does not parse stops the filling here instead of letting a wrong rate into
    // the tax figures.
    if (!r) throw std::logic_error("bad rate constant");
    return *r;
}
Money moneyOf(const char* text) {
    auto m = Money::parse(QString::fromLatin1(text));
    if (!m) throw std::logic_error("bad amount constant");
    return *m;
}
// Ends in a slash so that a year of two or four digits can follow: mmdd(4, 1) gives "04/01/".
QString mmdd(int month, int day) { return zeroPad(month, 2) + u'/' + zeroPad(day, 2) + u'/'; }
}  // namespace

void fillProgramValues(ProgramValues& v) {
    const int year = build::kTaxYear;
    v.versionText = QString::fromLatin1(build::kVersionText);
    v.programTitle = QString::fromLatin1(build::kTitleText) + QString::number(year) +
                     QString(build::kTitleGapBlanks, u' ') + v.versionText;
    v.databaseName = QString::fromLatin1(build::kDatabaseName);
    v.priorYearDatabaseName = QString::fromLatin1(build::kPriorYearDatabaseName);
    v.databaseVersion = QString::fromLatin1(build::kDatabaseVersion);
    v.endProgram = false;
    v.currentEmployerKey = QString();
    v.currentEmployeeKey = QString();
    v.employerCount = 0;
    v.employerListPosition = 0;

    v.futaRate = rateOf(build::kFutaRate);
    v.futaWageBase = moneyOf(build::kFutaWageBase);
    v.employerSocialSecurityRate = rateOf(build::kEmployerSocialSecurityRate);
    v.employeeSocialSecurityRate = rateOf(build::kEmployeeSocialSecurityRate);
    v.nextYearQ1EmployeeSocialSecurityRate = rateOf(build::kNextYearQ1EmployeeSocialSecurityRate);
    v.socialSecurityWageBase = moneyOf(build::kSocialSecurityWageBase);
    v.nextYearSocialSecurityWageBase = moneyOf(build::kNextYearSocialSecurityWageBase);
    v.medicareRate = rateOf(build::kMedicareRate);
    v.workforceTrainingFundRate = rateOf(build::kWorkforceTrainingFundRate);

    const QString ty = QString::number(year);
    const QString ny = QString::number(year + 1);
    v.taxYear = ty;
    v.nextYear = ny;
    v.priorYear = QString::number(year - 1);
    v.taxYearShort = ty.right(2);
    v.nextYearShort = ny.right(2);

    const int startMonth[5] = {1, 4, 7, 10, 1};
    const int endMonth[5] = {3, 6, 9, 12, 3};
    const int endDay[5] = {31, 30, 30, 31, 31};
    // Index 4 is the first quarter again, one year on: for a tax year of 2030 its short texts are
    // "01/01/31" and "03/31/31".
    for (int q = 0; q < 5; ++q) {
        const QString yl = q < 4 ? ty : ny;
        const QString ys = q < 4 ? v.taxYearShort.text() : v.nextYearShort.text();
        v.quarterStartShort[q] = mmdd(startMonth[q], 1) + ys;
        v.quarterEndShort[q] = mmdd(endMonth[q], endDay[q]) + ys;
        v.quarterStartLong[q] = mmdd(startMonth[q], 1) + yl;
        v.quarterEndLong[q] = mmdd(endMonth[q], endDay[q]) + yl;
        v.quarterEndDate[q] = QDate(q < 4 ? year : year + 1, endMonth[q], endDay[q]);
    }
    for (int m = 0; m < 15; ++m) {
        // Months 12 to 14 wrap round into the next year: m = 13 gives 13 % 12 + 1 = 2, so "02/12/"
        // and the next year.
        v.twelfthOfMonth[m] = mmdd(m % 12 + 1, 12) + (m < 12 ? ty : ny);
    }
    v.quarterDueDate = {mmdd(4, 30) + ty, mmdd(7, 31) + ty, mmdd(10, 31) + ty, mmdd(1, 31) + ny, mmdd(4, 30) + ny};
    v.nextQuarterStart = {mmdd(4, 1) + ty, mmdd(7, 1) + ty, mmdd(10, 1) + ty, mmdd(1, 1) + ny, mmdd(4, 1) + ny};
}

QDate ProgramValues::firstPayDate() const { return QDate(taxYear.trimmed().toInt(), 1, 1); }
QDate ProgramValues::lastPayDate() const { return quarterEndDate[4]; }

std::optional<QString> ProgramValues::reportQuarterOf(const QDate& d) const {
    // The quarter ends rise, so the first one not before the date is its quarter: for 10 April of
    // the tax year, 31 March is earlier but 30 June is not, which gives "2". No start is checked,
    // so a date before the tax year gives "1".
    for (int q = 0; q < 5; ++q) {
        if (!(quarterEndDate[q] < d)) return QString::number(q + 1);
    }
    return std::nullopt;
}

ProgramValues& programValues() {
    static ProgramValues values = [] {
        ProgramValues v;
        fillProgramValues(v);
        return v;
    }();
    return values;
}

namespace {
QString& chosenLocation() {
    static QString location;
    return location;
}
}  // namespace

QString databaseLocation() {
    if (!chosenLocation().isEmpty()) return chosenLocation();
    return QDir::current().filePath(programValues().databaseName.trimmed() + QStringLiteral(".mdb"));
}

void chooseDatabaseLocation(const QString& location) { chosenLocation() = location; }

}  // namespace ovaft
