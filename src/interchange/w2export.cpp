/*
 * Copies one employer, with one or all of its employees and their W-2 amounts, from the payroll
 * database into the two files of the W-2 program. A run first opens and probes both W-2 files,
 * then loads the payroll rows into memory, and after that writes inside one transaction that also
 * covers the attached counter file. The employer goes first because its W-2 number is part of the
 * key of the employee and amount rows. Rows already there are found by name, tax id and similar
 * fields and updated; others are added under a number taken from the counters. Refusals and
 * progress go to the FrontEnd, and the counts come back in the ExportResult.
 */
#include "interchange/w2export.h"

#include "backup/fileops.h"
#include "core/fixedtext.h"
#include "interchange/w2database.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <map>

namespace ovaft::interchange {

namespace exportmsg {

namespace {
// Builds a message from fixed Latin-1 text. Messages that carry names or other data are put
// together as QString instead, since their text need not fit Latin-1.
MessageText box(const char* text, int style = MsgStyle::Information, const char* caption = kCaption) {
    return {QString::fromLatin1(text), QString::fromLatin1(caption), style};
}
}  // namespace

MessageText foundQuestion() {
    return box("The O&V W2 database was found. Do you want to Export now? ", MsgStyle::YesNo + MsgStyle::Question,
               kSearchCaption);
}
MessageText notFound() {
    return box("The O&V W2 database was not found at this location. Please retry.", MsgStyle::Information,
               kSearchCaption);
}
MessageText foundAfterDialog() {
    return box("The O&V W2 Database was found. Do you want to Export now?  ", MsgStyle::YesNo + MsgStyle::Question,
               "");
}
MessageText notW2Database() {
    return box("The O&V W2 database was not found. Please retry. ", MsgStyle::Information, kSearchCaption);
}
MessageText idsCannotBeOpened() { return box(" The O&V W2 database cannot be opened. Please verify the path. "); }
// Used when a counter table lacks an expected column or has no row, so the file opened but gives
// no counter to continue from.
MessageText idsTablesCannotBeOpened() {
    return box(" The O&V W2 database path was okay but the files can't be opened. ");
}
MessageText payerCannotBeOpened() {
    return box(" The O&V W2 Payer database cannot be opened. Please verify the path. ");
}
MessageText payeeCannotBeOpened() {
    return box(" The O&V W2 Payee database cannot be opened. Please verify the path. ");
}
MessageText detailCannotBeOpened() {
    return box(" The O&V W2 DETAIL database cannot be opened. Please verify the path. ");
}
// Stands for both the Employers and the Employees table, since the two live in the same file as
// the payer data.
MessageText payerTablesCannotBeOpened() {
    return box(" The O&V W2 payer database path was okay but the files can't be opened. ");
}
MessageText detailTablesCannotBeOpened() {
    return box(" The O&V W2 detail database path was okay but the files can't be opened. ");
}
MessageText employerNotFound() { return box(" Employer not found ", MsgStyle::Warning); }
MessageText employeeNotFound() { return box(" Employee not found ", MsgStyle::Warning); }
MessageText employerRefused(const QString& taxId, const QString& name) {
    return {QStringLiteral("Employer NOT transferred. The Employer's name (or name line 2) may contain an apostrophe, "
                           "the Street or City may be blank, or the name/taxid is a duplicate. The record for this "
                           "EMPLOYER will NOT be transferred. The Employer taxid/name is ") +
                taxId + QStringLiteral(",  ") + name +
                QStringLiteral(". Transfer processing will contine with next employer. "),
            QString::fromLatin1(kCaption), MsgStyle::Information};
}
MessageText employeeRefused(const QString& ssn, const QString& lastName) {
    return {QStringLiteral("Employee NOT transferred. The Employee's name may contain an apostrophe, the Street or "
                           "City may be blank, or the name/ssn is a duplicate. The record for this EMPLOYEE will NOT "
                           "be transferred. The Employee ssn/name is ") +
                ssn + QStringLiteral(",  ") + lastName +
                QStringLiteral(". Transfer processing will contine with next employee. "),
            QString::fromLatin1(kCaption), MsgStyle::Information};
}
MessageText employerNumbersUsedUp() {
    return box(" The O&V W2 employer numbers are used up (9999). ", MsgStyle::Stop);
}
// Appears at most once in a run; employees who would need a new number after that are only counted
// as refused.
MessageText employeeNumbersUsedUp() {
    return box(" The O&V W2 employee numbers are used up (9999). ", MsgStyle::Stop);
}
MessageText box14Full(const QString& lastName, const QString& description) {
    return {QStringLiteral(" Box 14 of ") + lastName + QStringLiteral(" is full: ") + description +
                QStringLiteral(" was not exported. "),
            QString::fromLatin1(kCaption), MsgStyle::Warning};
}
// Also used when reading the payroll database fails. The claim that nothing was written holds
// there too, as the transaction has not begun at that point.
MessageText exportFailed(const QString& why) {
    return {QStringLiteral("The export failed and nothing was written to O&V W2: ") + why, QString::fromLatin1(kCaption),
            MsgStyle::Stop};
}
MessageText complete() { return box("End of updates - All Payroll exports/Upates are Complete!"); }

}  // namespace exportmsg

// Returns a reference, so a caller can assign a new path and later calls see it. The value lives
// in memory only and is back at kDefaultW2Path when the program starts again.
QString& rememberedW2Path() {
    static QString path = QString::fromLatin1(kDefaultW2Path);
    return path;
}

namespace {

using data::Database;
using data::Row;
using data::RowValues;

QString L(const char* s) { return QString::fromLatin1(s); }

// Gives nullopt alike for a missing file, a file with a different beginning and a failed open, so
// the caller chooses the message. The beginning is checked before the engine is asked to open the
// file.
std::optional<Database> openIfOurs(const QString& path) {
    if (!QFileInfo(path).isFile() || !looksLikeOurDatabase(path)) return std::nullopt;
    try {
        return Database::open(path);
    } catch (const data::DbError&) {
        return std::nullopt;
    }
}

// Names every declared column in a SELECT, so a missing table or a missing column makes the query
// throw and yields false. LIMIT 1 keeps the probe cheap, and a table without rows still passes.
bool readable(Database& db, const data::Table& t) {
    QStringList columns;
    for (const data::Column& c : t.columns) columns << c.name;
    try {
        db.select(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + t.name +
                  QStringLiteral(" LIMIT 1"));
        return true;
    } catch (const data::DbError&) {
        return false;
    }
}

// The texts of a row as the W-2 program keeps them: cut to the column, right-trimmed, blank when empty.
void put(RowValues& v, const QString& column, const QString& value) {
    // The column must be declared in the row's table, because the result of find is used without a
    // check.
    v.set(column, w2Text(cutText(value, v.table().find(column)->width)));
}
// For numbers held as text: the column width decides the number of leading zeros, so a 5-wide ZIP
// column turns "1234" into "01234".
void putDigits(RowValues& v, const QString& column, const QString& value) {
    v.set(column, zeroFilled(value, v.table().find(column)->width));
}
// Only a capital Y, with or without blanks around it, gives "1"; an empty flag or a small y gives
// "0".
QString oneOrZero(const QString& flag) { return flag.trimmed() == QLatin1String("Y") ? L("1") : L("0"); }

// Comparison of a stored W-2 text with ours: right-trimmed, case ignored.
QString same(const char* column) { return QStringLiteral("rtrim(COALESCE(%1, '')) = ? COLLATE NOCASE").arg(L(column)); }
// An empty text is stored as one blank, which rtrim in the query reduces to nothing; trimming here
// brings the search value to the same empty form, so empty fields match each other.
QString key(const QString& text) { return w2Text(text).trimmed(); }

// One export, from opening the files to the closing message. An object serves a single run: the
// open databases, the loaded rows and the counts build up in its fields and are not reset.
class Export {
public:
    Export(const ExportRequest& r, FrontEnd& ui) : r_(r), ui_(ui) {}

    // Refused means a check or the employer stopped the run, after the user has been told why;
    // Failed means a database error came up while writing. A refused or skipped employee does not
    // stop the run, which still ends as Completed.
    ExportResult run() {
        if (!openW2Files() || !openOurDatabase()) {
            result_.outcome = ExportOutcome::Refused;
            return result_;
        }
        try {
            // Declared inside the try block so that an exception destroys it, and with it the
            // uncommitted changes, before the handler shows its message.
            data::Transaction tx = w2_->transaction();
            if (!exportEmployer()) {
                result_.outcome = ExportOutcome::Refused;
                return result_;  // rolled back: the counter and everything else as it was
            }
            exportEmployees();
            tx.commit();
        } catch (const data::DbError& e) {
            ui_.show(exportmsg::exportFailed(e.userText()));
            result_.outcome = ExportOutcome::Failed;
            // The rollback took back the rows counted so far, so the counts are cleared to match.
            result_.counts = {};
            return result_;
        }
        ui_.setProgressValue(100);
        ui_.show(exportmsg::complete());
        ui_.setProgressText(L("File exports are complete.  "));
        ui_.setDetailText({});
        ui_.setHeadline(L("Export of payroll to O&V W2 is complete!"));
        result_.outcome = ExportOutcome::Completed;
        return result_;
    }

private:
    // Returns false so that a check can show its message and leave in one statement.
    bool refuse(const MessageText& m) {
        ui_.show(m);
        return false;
    }

    // Checks the counter file first, then the three tables of the main file, each with its own
    // message. On success w2_ is open with the counters attached, which nextNumber depends on.
    bool openW2Files() {
        ui_.setProgressShown(true);
        ui_.setProgressValue(0);
        ui_.setProgressText(L("Please wait - Verifying path ... "));
        const QString idsPath = backup::findFileAnyCase(r_.w2Folder, L(kW2CounterFile));
        {
            // Asked before the open, because openIfOurs would turn such a file down too, but with
            // a message that only blames the path.
            if (!idsPath.isEmpty() && isDesktopDatabaseFile(idsPath))
                return refuse(desktopDatabaseMessage(L(exportmsg::kSearchCaption)));
            std::optional<Database> ids = idsPath.isEmpty() ? std::nullopt : openIfOurs(idsPath);
            if (!ids) return refuse(exportmsg::idsCannotBeOpened());
            for (const data::Table* t : w2CounterTables()) {
                // A readable table may still be empty, so the row itself is fetched as well.
                // Without a row the later UPDATE of NextCounter would change nothing and the
                // number given out would not be remembered.
                if (!readable(*ids, *t) || !ids->selectOne(QStringLiteral("SELECT NextCounter FROM ") + t->name))
                    return refuse(exportmsg::idsTablesCannotBeOpened());
            }
        }
        const QString w2Path = backup::findFileAnyCase(r_.w2Folder, L(kW2DatabaseFile));
        ui_.setProgressText(L("Please wait - Opening O&V W2 Payer file ... "));
        if (!w2Path.isEmpty() && isDesktopDatabaseFile(w2Path))
            return refuse(desktopDatabaseMessage(L(exportmsg::kSearchCaption)));
        w2_ = w2Path.isEmpty() ? std::nullopt : openIfOurs(w2Path);
        if (!w2_) return refuse(exportmsg::payerCannotBeOpened());
        if (!readable(*w2_, w2Employers())) return refuse(exportmsg::payerTablesCannotBeOpened());
        ui_.setProgressText(L("Please wait - Opening O&V W2 Payee file ... "));
        if (!readable(*w2_, w2Employees())) return refuse(exportmsg::payerTablesCannotBeOpened());
        ui_.setProgressText(L("Please wait - Opening O&V W2 Detail file ... "));
        if (!readable(*w2_, w2Dollars())) return refuse(exportmsg::detailTablesCannotBeOpened());
        try {
            // As a URI that may not create the file, should it be gone by now.
            QUrl url = QUrl::fromLocalFile(QFileInfo(idsPath).absoluteFilePath());
            url.setQuery(L("mode=rw"));
            w2_->exec(QStringLiteral("ATTACH DATABASE ? AS ids"), {url.toString(QUrl::FullyEncoded)},
                      L("Opening the O&V W2 counters"));
        } catch (const data::DbError&) {
            return refuse(exportmsg::idsCannotBeOpened());
        }
        return true;
    }

    // Reads everything the export needs before the first write to the W-2 file. A database error
    // here is shown as a failed export, yet run reports it as Refused because writing has not
    // started.
    bool openOurDatabase() {
        try {
            ui_.setProgressText(L("Please wait - Opening Employer file ... "));
            ours_.emplace(Database::open(r_.databasePath));
            er_ = ours_->selectOne(QStringLiteral("SELECT * FROM ER WHERE RNO = %1").arg(r_.employer), {}, L("ER"),
                                   L("Reading the employer"));
            ui_.setProgressText(L("Please wait - Opening Employee file ... "));
            // The same condition selects the employees and, through a subquery, their pay records,
            // so the two sets cannot drift apart.
            const QString which = r_.mode == ExportMode::OneEmployee
                                      ? QStringLiteral("ERNO = %1 AND EENO = %2").arg(r_.employer).arg(r_.employee)
                                      : QStringLiteral("ERNO = %1").arg(r_.employer);
            employees_ = ours_->select(QStringLiteral("SELECT * FROM EE WHERE ") + which +
                                           QStringLiteral(" ORDER BY ERNO, EENO"),
                                       {}, L("EE"), L("Reading the employees"));
            ui_.setProgressText(L("Please wait - Opening Payroll file ... "));
            readPayRecords(which);
        } catch (const data::DbError& e) {
            return refuse(exportmsg::exportFailed(e.userText()));
        }
        ui_.setProgressText(L(" Starting transfer..."));
        if (!er_) return refuse(exportmsg::employerNotFound());
        // Only a single chosen employee must exist. With all employees requested, an empty list is
        // accepted and the employer is exported alone.
        if (r_.mode == ExportMode::OneEmployee && employees_.empty()) return refuse(exportmsg::employeeNotFound());
        return true;
    }

    // Groups the pay records by EENO. The YTD_ columns are taken from the declared schema, so one
    // added there is read without a change here. Sorting by PDATE within EENO leaves each group in
    // date order, and an employee without pay records gets no entry in the map.
    void readPayRecords(const QString& which) {
        QStringList columns{L("EENO"), L("PDATE"), L("QYR")};
        for (const data::Column& c : data::table(L("PR")).columns)
            if (c.name.startsWith(QLatin1String("YTD_"))) columns << c.name;
        const std::vector<Row> rows =
            ours_->select(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                              QStringLiteral(" FROM PR WHERE EENO IN (SELECT EENO FROM EE WHERE ") + which +
                              QStringLiteral(") ORDER BY EENO, PDATE"),
                          {}, L("PR"), L("Reading the pay records"));
        for (const Row& row : rows) payRecords_[static_cast<int>(row.integer(L("EENO")))].push_back(row);
    }

    // Brings a tax id to nine digits for comparing and showing: "12-3456789" and "123456789" both
    // become "123456789".
    QString taxId(const Row& row) const { return zeroFilled(row.text(L("TID")), 9); }

    // A free W-2 number after the counter of `counterTable`, written back
    // before the row that takes it; 0 when all 9999 are used.
    int nextNumber(const QString& counterTable, const QString& inUse, bool asText) {
        // The stored counter is the last number given out, so the search starts one above it and
        // passes over numbers already present in the table. With the counter at 41 and 42 in use,
        // 43 is returned and saved. At the end of the range 0 is returned and the counter keeps
        // its value. asText must fit the column being searched: Employers holds a number,
        // Employees a text such as "0043".
        int n = static_cast<int>(w2_->scalar(QStringLiteral("SELECT NextCounter FROM ") + counterTable).toLongLong());
        do {
            ++n;
        } while (n <= 9999 && w2_->scalar(inUse, {asText ? QVariant(w2Number(n)) : QVariant(n)}).toLongLong() > 0);
        if (n > 9999) return 0;
        w2_->exec(QStringLiteral("UPDATE ") + counterTable + QStringLiteral(" SET NextCounter = ?"), {n},
                  L("Saving the O&V W2 counter"));
        return n;
    }

    // An insert that, when refused, gives its counter back: both run under one savepoint.
    bool insertUnder(const RowValues& row, const std::function<int()>& takeNumber, int* number) {
        w2_->exec(L("SAVEPOINT w2row"));
        *number = takeNumber();
        if (*number == 0) {
            w2_->exec(L("RELEASE w2row"));
            return true;
        }
        try {
            RowValues withKey = row;
            addKey(withKey, *number);
            w2_->insert(withKey);
        } catch (const data::DbError& e) {
            // ROLLBACK TO undoes the counter update but leaves the savepoint open, so the RELEASE
            // after it is needed to close it. The outer transaction, with the rows written
            // earlier, stays intact.
            w2_->exec(L("ROLLBACK TO w2row"));
            w2_->exec(L("RELEASE w2row"));
            lastError_ = e.detail();
            return false;
        }
        w2_->exec(L("RELEASE w2row"));
        return true;
    }
    // Puts the new number into the row in the form its table wants: an integer EmployerNo for
    // Employers, two 4-character texts for Employees. The caller sets it anew before each
    // insertUnder.
    std::function<void(RowValues&, int)> addKey;

    // Columns written both to an employer already there and to a new one. The four fields the
    // lookup matches on are left out, as a found row already holds them; the branch that creates a
    // row adds them itself.
    void employerColumns(RowValues& v) const {
        const Row& e = *er_;
        put(v, "AddressLine1", e.text(L("ADDR1")));
        put(v, "AddressLine2", e.text(L("STR")));
        put(v, "City", e.text(L("CITY")));
        put(v, "State", e.text(L("ST_STATE")));
        putDigits(v, "EmployerZipCode", e.text(L("ZIP")));
        putDigits(v, "EmployerZipCodeExt", e.text(L("ZIP4")));
        put(v, "Country", e.text(L("US_ADDRESS")));
        put(v, "ForeignState", e.text(L("FSTATE")));
        put(v, "ForeignPostalCode", e.text(L("FZIP")));
        put(v, "ForeignCountryCode", e.text(L("FCC")));
        put(v, "ContactName", e.text(L("CNAME")));
        put(v, "ContactPhone", e.text(L("CPHONE")));
        put(v, "ContactFax", e.text(L("CFAX")));
        put(v, "EMailAddress", e.text(L("EMAIL")));
        put(v, "StateId", e.text(L("STIDNO")));
        put(v, "EstabNo", e.text(L("SIC_CODE")));
        put(v, "NameOfSigner", e.text(L("SNAME")));
        put(v, "TitleOfSigner", e.text(L("STITLE")));
    }

    // Finds or creates the W-2 employer and leaves its number in w2Employer_, which
    // exportEmployees needs. False means the user has been told and run must give up the
    // transaction.
    bool exportEmployer() {
        const Row& e = *er_;
        const QString name = e.text(L("N1"));
        // put stores the name cut to its column, so the search value is cut too. The 30 here has
        // to agree with the width of EmployerName1, or a longer name would not be found again on
        // the next export. The order of the four values follows the conditions in the query.
        ui_.setProgressText(L(" Exporting ") + name);
        const QVariantList payerKey{key(cutText(name, 30)), key(e.text(L("IDT"))), key(taxId(e)),
                                    key(e.text(L("TPYR")))};
        const QString find = QStringLiteral("SELECT EmployerNo FROM Employers WHERE ") + same("EmployerName1") +
                             L(" AND ") + same("IdType") + L(" AND ") + same("Pyr_Taxid") + L(" AND ") +
                             same("TypePayer") + L(" ORDER BY EmployerNo LIMIT 1");
        const QVariant found = w2_->scalar(find, payerKey, L("Looking up the O&V W2 employer"));
        RowValues columns(w2Employers());
        employerColumns(columns);
        if (found.isValid() && !found.isNull()) {
            w2Employer_ = found.toInt();
            w2_->update(columns, L("EmployerNo = ?"), {w2Employer_}, L("Saving the O&V W2 employer"));
            ++result_.counts.employersUpdated;
        } else {
            ui_.setProgressText(L("Creating W2 employer ") + name);
            RowValues row(w2Employers());
            put(row, "EmployerName1", name);
            put(row, "EmployerName2", e.text(L("N2")));
            put(row, "IdType", e.text(L("IDT")));
            putDigits(row, "Pyr_Taxid", e.text(L("TID")));
            put(row, "TypePayer", e.text(L("TPYR")));
            employerColumns(row);
            addKey = [](RowValues& v, int n) { v.set(L("EmployerNo"), static_cast<long long>(n)); };
            int number = 0;
            const bool inserted = insertUnder(
                row,
                [this] {
                    return nextNumber(L("Employers_ID"), L("SELECT count(*) FROM Employers WHERE EmployerNo = ?"), false);
                },
                &number);
            // Has to be tested apart from a refused insert, because insertUnder reports used-up
            // numbers as true with the number 0.
            if (inserted && number == 0) return refuse(exportmsg::employerNumbersUsedUp());
            if (!inserted) {
                ui_.show(exportmsg::employerRefused(taxId(e), name));
                // The first message lists likely causes in general terms; this one adds the detail
                // the database gave for this insert.
                ui_.show({lastError_, L(exportmsg::kCaption), MsgStyle::Information});
                return false;
            }
            w2Employer_ = number;
            ++result_.counts.employersAdded;
        }
        result_.w2EmployerNo = w2Employer_;
        return true;
    }

    // Decides who is exported when all employees are requested: ID type, tax id, payer type and
    // state must agree with the employer. The tax ids are compared as nine digits, so a hyphen in
    // one of them makes no difference; the other fields ignore case and outer blanks.
    bool belongsToEmployer(const Row& ee) const {
        const Row& e = *er_;
        const auto eq = [](const QString& a, const QString& b) {
            return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
        };
        return eq(ee.text(L("IDT")), e.text(L("IDT"))) && taxId(ee) == taxId(e) &&
               eq(ee.text(L("TPYR")), e.text(L("TPYR"))) && eq(ee.text(L("TAXST")), e.text(L("STFILE_1")));
    }

    // Unlike the employer's columns, these include the fields the lookup matches on, so one set
    // serves both the update and the insert. The two key columns are missing: the update names
    // them in its condition and addKey supplies them for a new row.
    void employeeColumns(RowValues& v, const Row& ee) const {
        put(v, "LastName", ee.text(L("LN")));
        put(v, "FirstName", ee.text(L("FN")));
        put(v, "MiddleName", ee.text(L("MN")));
        put(v, "Suffix", ee.text(L("SUF")));
        putDigits(v, "SSN", ee.text(L("SSN")));
        put(v, "DepartmentNo", ee.text(L("DEPT_NO")));
        v.set(L("USAddress"), oneOrZero(ee.text(L("CTRY_CODE"))));
        put(v, "AddressLine1", ee.text(L("ADDR1")));
        put(v, "AddressLine2", ee.text(L("STR")));
        put(v, "City", ee.text(L("CITY")));
        put(v, "State", ee.text(L("ST_STATE")));
        putDigits(v, "ZipCode", ee.text(L("ZIP")));
        putDigits(v, "ZipCodeExtension", ee.text(L("ZIP4")));
        put(v, "ForeignState", ee.text(L("FSTATE")));
        put(v, "ForeignPostalCode", ee.text(L("FZIP")));
        put(v, "ForeignCountryCode", ee.text(L("FCC")));
        box16Columns(v, ee, "Box16A_StID", "box19BLocalname", "Box16B_StID");
        v.set(L("StatEmp"), oneOrZero(ee.text(L("STAT_EMP"))));
        v.set(L("Deceased"), oneOrZero(ee.text(L("DECEASED"))));
        v.set(L("PenPlan"), oneOrZero(ee.text(L("PEN_PLAN"))));
        v.set(L("LegalRep"), oneOrZero(ee.text(L("LEG_REP"))));
        v.set(L("DefComp"), oneOrZero(ee.text(L("DEF_COMP"))));
    }

    // Employees and W2DOLLARS both carry these state and local fields but spell three of the
    // columns differently, so the caller passes those names.
    static void box16Columns(RowValues& v, const Row& ee, const QString& stateIdA, const QString& localB,
                             const QString& stateIdB) {
        put(v, "Box16AState", ee.text(L("TAXST")));
        put(v, stateIdA, ee.text(L("STIDNO1")));
        put(v, "Box19ALocalName", ee.text(L("EEL1_NAME")));
        put(v, "Box16BState", ee.text(L("STFILE_2")));
        put(v, stateIdB, ee.text(L("STIDNO2")));
        put(v, localB, ee.text(L("EEL2_NAME")));
    }

    void exportEmployees() {
        int done = 0;
        // At least 1, so that an employee count of 0 does not divide by zero.
        const int pace = std::max(1, r_.employeeCount);
        for (const Row& ee : employees_) {
            // Skipped employees move the bar as well. With a count of 8 the third employee gives
            // 300 / 8 = 37; the cap at 100 covers a list longer than the count announced in the
            // request.
            ui_.setProgressValue(std::min(100, 100 * ++done / pace));
            // The test applies to a full export only; an employee picked singly is exported even
            // when these fields differ from the employer's.
            if (r_.mode == ExportMode::AllEmployees && !belongsToEmployer(ee)) {
                ++result_.counts.employeesSkipped;
                continue;
            }
            exportEmployee(ee);
        }
    }

    // Finds or creates the payee, then writes the amounts under its number. An employee who gets
    // no number or is refused returns early, since an amount row needs that number as part of its
    // key.
    void exportEmployee(const Row& ee) {
        const QString lastName = ee.text(L("LN"));
        ui_.setDetailText(L("Exporting ") + lastName);
        ui_.setDetailText(L(" Searching ..."));
        // Employees and W2DOLLARS keep the employer number as text, so 7 is looked up and stored
        // as "0007".
        const QString employerNo = w2Number(w2Employer_);
        // The values stand in the order of the placeholders below. As the state is part of the
        // match, the same person under another state does not match the old row and gets one of
        // their own.
        const QVariantList payeeKey{employerNo,
                                    key(ee.text(L("TAXST"))),
                                    key(zeroFilled(ee.text(L("SSN")), 9)),
                                    key(cutText(lastName, 20)),
                                    key(ee.text(L("FN"))),
                                    key(ee.text(L("MN")))};
        const QString find = QStringLiteral("SELECT EmployeeNo FROM Employees WHERE EmployerNo = ? AND ") +
                             same("Box16AState") + L(" AND ") + same("SSN") + L(" AND ") + same("LastName") +
                             L(" AND ") + same("FirstName") + L(" AND ") + same("MiddleName") +
                             L(" ORDER BY EmployeeNo LIMIT 1");
        const QVariant found = w2_->scalar(find, payeeKey, L("Looking up the O&V W2 employee"));
        RowValues columns(w2Employees());
        employeeColumns(columns, ee);
        QString employeeNo;
        if (found.isValid() && !found.isNull()) {
            employeeNo = found.toString();
            w2_->update(columns, L("EmployerNo = ? AND EmployeeNo = ?"), {employerNo, employeeNo},
                        L("Saving the O&V W2 employee"));
            ++result_.counts.employeesUpdated;
        } else {
            // Once the numbers have run out, further new employees are counted without another
            // search or message. Employees found above are still updated.
            if (employeeNumbersUsedUp_) {
                ++result_.counts.employeesRefused;
                return;
            }
            ui_.setDetailText(L("Creating W2 employee "));
            addKey = [employerNo](RowValues& v, int n) {
                v.set(L("EmployerNo"), employerNo);
                v.set(L("EmployeeNo"), w2Number(n));
            };
            int number = 0;
            const bool inserted = insertUnder(
                columns,
                [this] {
                    return nextNumber(L("Employees_ID"), L("SELECT count(*) FROM Employees WHERE EmployeeNo = ?"), true);
                },
                &number);
            if (inserted && number == 0) {
                employeeNumbersUsedUp_ = true;
                ++result_.counts.employeesRefused;
                ui_.show(exportmsg::employeeNumbersUsedUp());
                return;
            }
            // A refused employee costs only this row: the savepoint has given the number back and
            // the loop goes on with the next one.
            if (!inserted) {
                ++result_.counts.employeesRefused;
                ui_.show(exportmsg::employeeRefused(zeroFilled(ee.text(L("SSN")), 9), lastName));
                return;
            }
            employeeNo = w2Number(number);
            ++result_.counts.employeesAdded;
        }
        exportAmounts(ee, employerNo, employeeNo);
    }

    // Writes the one W2DOLLARS row of this employee. Its statements have no savepoint of their
    // own, so an error here ends the export and rolls back everything, the employer included.
    void exportAmounts(const Row& ee, const QString& employerNo, const QString& employeeNo) {
        const auto it = payRecords_.find(static_cast<int>(ee.integer(L("EENO"))));
        const std::optional<W2Amounts> w =
            it == payRecords_.end() ? std::nullopt : w2AmountsOf(ee, it->second, r_.yearEnd, r_.taxYear);
        // Without pay records, or when w2AmountsOf gives no result, the employee stays exported
        // and an amount row from an earlier export is left as it was.
        if (!w) {
            ++result_.counts.employeesWithoutAmounts;
            return;
        }
        RowValues v(w2Dollars());
        v.set(L("Sec457"), L("0"));
        box16Columns(v, ee, "Box16A_STID", "Box19BLocalName", "Box16B_STID");
        v.set(L("FedWages"), w->fedWages).set(L("FITWH"), w->fitWithheld).set(L("SSWages"), w->ssWages);
        v.set(L("SSTax"), w->ssTax).set(L("MedicareWages"), w->medicareWages).set(L("MedicareTax"), w->medicareTax);
        v.set(L("SSTips"), w->ssTips).set(L("AdvEIC"), w->advanceEic);
        for (int n = 0; n < 4; ++n) {
            const W2Line& line = w->box12[static_cast<size_t>(n)];
            v.set(QStringLiteral("Box13Amt%1").arg(n + 1), line.amount);
            v.set(QStringLiteral("Box13Desc%1").arg(n + 1), line.description.isEmpty() ? L("  ") : line.description);
        }
        for (int n = 0; n < 3; ++n) {
            const W2Line& line = w->box14[static_cast<size_t>(n)];
            v.set(QStringLiteral("Box14Amt%1").arg(n + 1), line.amount);
            put(v, QStringLiteral("Box14Desc%1").arg(n + 1), line.description);
        }
        v.set(L("Box17A"), w->stateWages).set(L("Box18A"), w->stateTax).set(L("Box20A"), w->local1Wages);
        v.set(L("Box21A"), w->local1Tax).set(L("Box20B"), w->local2Wages).set(L("Box21B"), w->local2Tax);

        const QString where = L("EmployerNo = ? AND EmployeeNo = ?");
        // Checked separately from the employee, because a payee can exist without amounts, for
        // instance when an earlier export found none for them.
        if (w2_->scalar(L("SELECT count(*) FROM W2DOLLARS WHERE ") + where, {employerNo, employeeNo}).toLongLong() > 0) {
            w2_->update(v, where, {employerNo, employeeNo}, L("Saving the O&V W2 amounts"));
            ++result_.counts.amountsUpdated;
        } else {
            ui_.setDetailText(L("Creating W2 detail for ") + ee.text(L("LN")));
            // The key is set only for a new row; the update above finds its row by the condition
            // and leaves the key alone.
            v.set(L("EmployerNo"), employerNo).set(L("EmployeeNo"), employeeNo);
            w2_->insert(v, L("Adding the O&V W2 amounts"));
            ++result_.counts.amountsAdded;
        }
        // Box 14 has room for three lines. Those left over are reported one by one, after the row
        // with the placed lines has been written.
        for (const QString& description : w->box14NotPlaced) {
            ++result_.counts.box14NotExported;
            ui_.show(exportmsg::box14Full(ee.text(L("LN")), description));
        }
    }

    // Kept as a reference, like the front end, so both must outlive this object.
    const ExportRequest& r_;
    FrontEnd& ui_;
    std::optional<Database> w2_;
    std::optional<Database> ours_;
    std::optional<Row> er_;
    std::vector<Row> employees_;
    // Keyed by EENO and filled before the writing starts; exportAmounts looks up each employee's
    // records here rather than querying again.
    std::map<int, std::vector<Row>> payRecords_;
    // 0 until exportEmployer has succeeded.
    int w2Employer_ = 0;
    bool employeeNumbersUsedUp_ = false;
    // Detail of the last insert refused in insertUnder; it means something only right after that
    // call returned false.
    QString lastError_;
    ExportResult result_;
};

}  // namespace

// Resolves the path without regard to case, then really opens the file. The connection is closed
// again at once, so nothing stays held between the search and the export.
bool w2DatabaseOpens(const QString& path) {
    const QString real = backup::resolvePathAnyCase(path);
    return openIfOurs(real).has_value();
}

// Bundles the W-2 texts and the open test for a database search that does not itself know which
// program's file it looks for.
DatabaseSearch w2Search() {
    DatabaseSearch s;
    s.foundQuestion = exportmsg::foundQuestion();
    s.notFound = exportmsg::notFound();
    s.foundAfterDialog = exportmsg::foundAfterDialog();
    s.desktopCaption = L(exportmsg::kSearchCaption);
    s.opens = w2DatabaseOpens;
    return s;
}

// Turns a path that names the database file into its folder, with upper and lower case as on disk.
// Gives nullopt when folderBeforeName finds no folder in the path.
std::optional<QString> w2FolderOf(const QString& path) {
    const std::optional<QString> folder = folderBeforeName(path, L(kW2DatabaseFile));
    if (!folder) return std::nullopt;
    return backup::resolvePathAnyCase(*folder);
}

// Makes a new Export for each call, so no counts, numbers or open files carry over from an earlier
// one.
ExportResult exportToW2(const ExportRequest& request, FrontEnd& ui) { return Export(request, ui).run(); }

}  // namespace ovaft::interchange
