#include "interchange/transfer.h"

#include "backup/fileops.h"
#include "core/fixedtext.h"
#include "data/database.h"
#include "interchange/w2database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace ovaft::interchange {

namespace {
QString L(const char* s) { return QString::fromLatin1(s); }
MessageText box(const QString& text, const char* caption, int style) { return {text, L(caption), style}; }
QString resultCaption(const ProgramValues& pv) {
    return L(" Transfer of data from ") + pv.priorYear.trimmed() + L(" into tax year ") + pv.taxYear.trimmed() + L(" ");
}
}  // namespace

namespace transfermsg {
MessageText foundQuestion() {
    return box(L("Last year's database was found. Do you want to transfer this data from last year into this year's "
                 "product now?  (Reminder: All existing information in this year's product is erased by this "
                 "process.) "),
               kCaption, MsgStyle::YesNo + MsgStyle::Question);
}
MessageText notFound() {
    return box(L("Last year's files were not found at this location. Please retry."), kCaption, MsgStyle::Information);
}
MessageText foundAfterDialog() {
    MessageText m = foundQuestion();
    m.caption.clear();
    return m;
}
MessageText notNamed() {
    return box(L("Last year's files were not found at this location. Please retry"), kCaption, MsgStyle::Information);
}
MessageText copyFailed() { return box(L("Copy Failed"), "", MsgStyle::Ok); }
MessageText connectionFailed(const ProgramValues& pv) {
    return box(L("Connection to ") + pv.priorYearDatabaseName.trimmed() + L(".MDB failed"), "", MsgStyle::Ok);
}
MessageText recordsetFailed(const QString& what) {
    return box(L("Open of ") + what + L(" recordset failed"), "", MsgStyle::Ok);
}
MessageText tooMany(const QString& what) {
    return box(L("Last year's file holds more than 9999 ") + what + L("; nothing was changed."), kCaption,
               MsgStyle::Stop);
}
MessageText savedRowsQuestion(const QString& tablesAndRows) {
    return box(L("This year's database also holds saved returns or deductions (") + tablesAndRows +
                   L("), which are erased too. Continue? "),
               kCaption, MsgStyle::YesNo + MsgStyle::Warning);
}
MessageText blankIdentification(const QString& searchedFor) {
    return box(L("Employee's pay records cannot be imported - too many identification fields are blank.  ") +
                   searchedFor,
               "TRANSFER", MsgStyle::Information);
}
MessageText failed(const QString& why) {
    return box(L("The transfer failed and nothing was changed: ") + why, kCaption, MsgStyle::Stop);
}
MessageText complete(const ProgramValues& pv) {
    return {L("End of updates - All Payroll Imports/Upates are Complete!"), resultCaption(pv), MsgStyle::Information};
}
MessageText reminder(const ProgramValues& pv) {
    return {L("Although the State Configuration File from ") + pv.priorYear.trimmed() +
                L(" was transferred, please verify the State Setup Options before adding pay records for ") +
                pv.taxYear.trimmed() + L("."),
            resultCaption(pv), MsgStyle::Warning};
}
}  // namespace transfermsg

QString lastYearFileName(const ProgramValues& pv) { return pv.priorYearDatabaseName.trimmed() + L(".MDB"); }

QString defaultLastYearPath(const ProgramValues& pv) {
    const QString folder = L("OVAFT-") + pv.priorYear.trimmed();
    return L("C:\\Program Files (x86)\\") + folder + L("\\") + folder + L("\\") + lastYearFileName(pv);
}

QString lastYearDialogTitle(const ProgramValues& pv) {
    return L("Open the OVAFT ") + pv.priorYear.trimmed() + L(" folder, highlight ") + lastYearFileName(pv) +
           L(" and click Open");
}
QString lastYearDialogFilter(const ProgramValues& pv) { return L("OVAFT Database|") + lastYearFileName(pv); }

QString transferIntroText(const ProgramValues& pv) {
    const QString year = pv.taxYear.trimmed();
    return L("This setup utility initializes the ") + year +
           L(" product by transfering into it the Employers, Employees, and year ") + year +
           L(" Pay Records from the Windows version of the OVAFT") + pv.priorYear.trimmed() +
           L(" Payroll product.       Note:  Any records that may already exist in the ") + year +
           L(" product are erased by this process. ");
}
QString transferCaption(const ProgramValues& pv) {
    return L("Transfer OVAFT ") + pv.priorYear.trimmed() + L(" to OVAFT ") + pv.taxYear.trimmed();
}

bool lastYearOpens(const QString& path) {
    const QString real = backup::resolvePathAnyCase(path);
    return QFileInfo(real).isFile() && looksLikeOurDatabase(real);
}

DatabaseSearch lastYearSearch() {
    DatabaseSearch s;
    s.foundQuestion = transfermsg::foundQuestion();
    s.notFound = transfermsg::notFound();
    s.foundAfterDialog = transfermsg::foundAfterDialog();
    s.desktopCaption = L(transfermsg::kCaption);
    s.opens = lastYearOpens;
    return s;
}

CopyResult copyLastYear(const QString& foundPath, const QString& tempFolder, const ProgramValues& pv) {
    CopyResult r;
    const std::optional<QString> folder = folderBeforeName(foundPath, pv.priorYearDatabaseName.trimmed());
    if (!folder) {
        r.refusal = transfermsg::notNamed();
        return r;
    }
    const QString source = backup::findFileAnyCase(backup::resolvePathAnyCase(*folder), lastYearFileName(pv));
    const QString copy = QDir(tempFolder).filePath(lastYearFileName(pv));
    QFile::remove(copy);
    if (source.isEmpty() || !backup::copyPrivately(source, copy, backup::Flush::No)) {
        r.refusal = transfermsg::copyFailed();
        return r;
    }
    r.copy = copy;
    return r;
}

QString padIdentification(const QString& id) {
    if (id.trimmed().isEmpty()) return id;
    QString s = padText(id, 9);
    for (int i = 0; i < 3 && s[8] == u' '; ++i) s = u'0' + s.left(8);
    while (s.endsWith(u' ')) s.chop(1);
    return s;
}

namespace {

using data::Database;

// The same padding in a statement, for the rows copied in bulk.
QString padSql(const QString& column) {
    const QString nine = QStringLiteral("substr(COALESCE(%1, ''), 1, 9)").arg(column);
    return QStringLiteral("CASE WHEN trim(COALESCE(%1, '')) = '' THEN %1 ELSE "
                          "substr('000', 1, max(0, min(3, 9 - length(rtrim(%2))))) || rtrim(%2) END")
        .arg(column, nine);
}

QVariant units(qint64 n) { return QVariant::fromValue<qlonglong>(n); }

// A text compared as the links compare it: right-trimmed, a null as empty.
QString keySql(const QString& column) { return QStringLiteral("rtrim(COALESCE(%1, ''))").arg(column); }

const char* const kSavedTables[] = {"F940", "F941", "F941B", "C941", "F943", "ERDED", "EEDED", "PRDED"};

class Transfer {
public:
    Transfer(const TransferJob& job, FrontEnd& ui) : job_(job), pv_(job.values), ui_(ui) {}

    TransferResult run() {
        ui_.setBusy(true);
        ui_.setProgressShown(true);
        step(L("Please wait - Verifying path ... "), 5);
        if (!checkCopy() || !openThisYear()) {
            ui_.setBusy(false);
            return result_;
        }
        step(L("Please wait - Preparing Payroll files for import ... "), 10);
        if (!askAboutSavedRows()) {
            ui_.setBusy(false);
            return result_;
        }
        try {
            db_->exec(L("ATTACH DATABASE ? AS last"), {readOnlyUri(job_.lastYearCopy)},
                      L("Opening last year's copy"));
            {
                data::Transaction tx = db_->transaction();
                employers();
                employees();
                linkEmployees();
                payRecords();
                linkPayRecords();
                states();
                if (!job_.dryRun) tx.commit();
            }
            db_->exec(L("DETACH DATABASE last"));
        } catch (const data::DbError& e) {
            ui_.setBusy(false);
            ui_.show(transfermsg::failed(e.userText()));
            result_.outcome = TransferOutcome::Failed;
            result_.counts = {};
            return result_;
        }
        ui_.setProgressValue(100);
        ui_.setBusy(false);
        result_.outcome = TransferOutcome::Completed;
        if (job_.dryRun) return result_;
        ui_.show(transfermsg::complete(pv_));
        ui_.show(transfermsg::reminder(pv_));
        ui_.setProgressText(L("File Imports are complete. "));
        ui_.setHeadline(L("Setup of this year using last year's files is complete!"));
        ui_.setActionVisible(false);
        return result_;
    }

private:
    void step(const QString& text, int value) {
        ui_.setProgressText(text);
        ui_.setProgressValue(value);
    }
    void stepDone(int n) {
        if (job_.afterStep) job_.afterStep(n);
    }
    bool refuse(const MessageText& m) {
        ui_.show(m);
        result_.outcome = TransferOutcome::Refused;
        return false;
    }

    static QString readOnlyUri(const QString& path) {
        QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        url.setQuery(L("mode=ro"));
        return url.toString(QUrl::FullyEncoded);
    }

    // The copy opens and its tables are readable; nothing is changed before.
    bool checkCopy() {
        if (!QFileInfo(job_.lastYearCopy).isFile() || !looksLikeOurDatabase(job_.lastYearCopy))
            return refuse(transfermsg::connectionFailed(pv_));
        std::optional<Database> copy;
        try {
            copy.emplace(Database::open(job_.lastYearCopy));
        } catch (const data::DbError&) {
            return refuse(transfermsg::connectionFailed(pv_));
        }
        const std::pair<const char*, const char*> tables[] = {
            {"ER", "Employer"}, {"EE", "Employee"}, {"PR", "Payroll"}, {"QTRST", "State Configuration"}};
        for (const auto& [table, what] : tables) {
            try {
                copy->select(L("SELECT * FROM ") + L(table) + L(" LIMIT 1"));
                lastColumns_[L(table)] = columnsOf(*copy, L(table));
            } catch (const data::DbError&) {
                return refuse(transfermsg::recordsetFailed(L(what)));
            }
        }
        try {
            if (copy->scalar(L("SELECT count(*) FROM ER")).toLongLong() > 9999) return refuse(transfermsg::tooMany(L("employers")));
            if (copy->scalar(L("SELECT count(*) FROM EE")).toLongLong() > 9999) return refuse(transfermsg::tooMany(L("employees")));
        } catch (const data::DbError& e) {
            return refuse(transfermsg::failed(e.userText()));
        }
        return true;
    }

    static QStringList columnsOf(Database& db, const QString& table) {
        QStringList names;
        for (const data::Row& r : db.select(L("PRAGMA table_info(") + table + L(")")))
            names << r.raw(L("name")).toString();
        return names;
    }

    bool openThisYear() {
        try {
            db_.emplace(Database::open(job_.databasePath));
        } catch (const data::DbError& e) {
            return refuse(transfermsg::failed(e.userText()));
        }
        return true;
    }

    bool askAboutSavedRows() {
        QStringList held;
        try {
            for (const char* t : kSavedTables) {
                const long long rows = db_->scalar(L("SELECT count(*) FROM ") + L(t)).toLongLong();
                if (rows > 0) held << L(t) + L(": ") + QString::number(rows) + (rows == 1 ? L(" row") : L(" rows"));
            }
        } catch (const data::DbError& e) {
            return refuse(transfermsg::failed(e.userText()));
        }
        result_.counts.erased = held;
        if (held.isEmpty() || job_.dryRun) return true;
        if (ui_.ask(transfermsg::savedRowsQuestion(held.join(L(", "))))) return true;
        result_.outcome = TransferOutcome::Declined;
        return false;
    }

    long long count(const QString& sql) { return db_->scalar(sql).toLongLong(); }

    // The columns this year's table and last year's have both, in this year's order, but `skip`.
    std::vector<const data::Column*> shared(const QString& table, const QString& skip) const {
        std::vector<const data::Column*> out;
        const QStringList& theirs = lastColumns_.at(table);
        for (const data::Column& c : data::table(table).columns) {
            if (c.name.compare(skip, Qt::CaseInsensitive) == 0) continue;
            if (theirs.contains(c.name, Qt::CaseInsensitive)) out.push_back(&c);
        }
        return out;
    }
    // A copied value cut to its column's width.
    static QString copied(const data::Column& c, const QString& from) {
        const QString v = from + u'.' + c.name;
        const bool text = c.type == data::ColumnType::Text || c.type == data::ColumnType::Flag ||
                          c.type == data::ColumnType::Mark;
        return text && c.width > 0 ? QStringLiteral("substr(%1, 1, %2)").arg(v).arg(c.width) : v;
    }

    // Rows of last year's table under new numbers 1, 2, 3 ... in last year's order of `key`.
    void copyRenumbered(const QString& table, const QString& key, const QString& map) {
        db_->exec(L("CREATE TEMP TABLE ") + map + L(" (new INTEGER PRIMARY KEY, old INTEGER, oldrow INTEGER)"));
        db_->exec(L("INSERT INTO temp.") + map + L(" (old, oldrow) SELECT ") + key + L(", rowid FROM last.") + table +
                      L(" ORDER BY ") + key + L(", rowid"),
                  {}, L("Numbering last year's ") + table);
        db_->exec(L("CREATE INDEX temp.") + map + L("_old ON ") + map + L(" (old)"));
        QStringList names{key}, values{L("m.new")};
        for (const data::Column* c : shared(table, key)) {
            names << c->name;
            values << copied(*c, L("l"));
        }
        db_->exec(L("INSERT INTO ") + table + L(" (") + names.join(L(", ")) + L(") SELECT ") + values.join(L(", ")) +
                      L(" FROM last.") + table + L(" l JOIN temp.") + map + L(" m ON m.oldrow = l.rowid ORDER BY m.new"),
                  {}, L("Copying last year's ") + table);
    }

    void employers() {
        step(L("Please wait - Importing Employers (Step 1 of 6)"), 20);
        for (const char* t : {"ER", "EE", "PR"}) db_->exec(L("DELETE FROM ") + L(t));
        for (const char* t : kSavedTables) db_->exec(L("DELETE FROM ") + L(t));
        copyRenumbered(L("ER"), L("RNO"), L("xfer_er_map"));
        db_->exec(L("UPDATE ER SET ER_SST_UPL = ?, EE_SST_UPL = ?, EE_SST_PCT = ?, ER_FUT_PCT = ?, TID = ") +
                      padSql(L("TID")),
                  {units(pv_.socialSecurityWageBase.units()), units(pv_.socialSecurityWageBase.units()),
                   units(pv_.employeeSocialSecurityRate.units()), units(pv_.futaRate.units())},
                  L("Setting this year's wage base and rates"));
        result_.counts.employers = count(L("SELECT count(*) FROM ER"));
        stepDone(3);
    }

    void employees() {
        step(L("Please wait - Importing Employees (Step 2 of 6)"), 35);
        copyRenumbered(L("EE"), L("EENO"), L("xfer_ee_map"));
        db_->exec(L("UPDATE EE SET SST_UPL = ?, SST_PCT = ?, TID = ") + padSql(L("TID")) + L(", SSN = ") +
                      padSql(L("SSN")),
                  {units(pv_.socialSecurityWageBase.units()), units(pv_.employeeSocialSecurityRate.units())},
                  L("Setting this year's wage base and rates"));
        result_.counts.employeesCopied = count(L("SELECT count(*) FROM EE"));
        db_->exec(L("UPDATE NextID SET NextRNO = ?, NextENo = ?"),
                  {units(result_.counts.employers), units(result_.counts.employeesCopied)}, L("Setting the next numbers"));
        if (db_->changedRows() == 0)
            throw data::DbError(L("Setting the next numbers"), L("this year's NextID table has no row"));
        stepDone(4);
    }

    void linkEmployees() {
        step(L("Please wait - Linking Employers and Employees (Step 3 of 6)"), 50);
        db_->exec(L("CREATE TEMP TABLE xfer_er_key (RNO INTEGER PRIMARY KEY, tpyr TEXT COLLATE NOCASE, "
                    "tid TEXT COLLATE NOCASE, st TEXT COLLATE NOCASE)"));
        db_->exec(L("INSERT INTO temp.xfer_er_key SELECT RNO, ") + keySql(L("TPYR")) + L(", ") + keySql(L("TID")) +
                  L(", ") + keySql(L("STFILE_1")) + L(" FROM ER"));
        db_->exec(L("CREATE INDEX temp.xfer_er_key_i ON xfer_er_key (tpyr, tid, st)"));
        const QString rule = L("k.tpyr = ") + keySql(L("EE.TPYR")) + L(" AND k.tid = ") + keySql(L("EE.TID")) +
                             L(" AND k.st = ") + keySql(L("EE.TAXST"));
        // Last year's own employer when it meets the rule, else the first that does.
        db_->exec(L("UPDATE EE SET ERNO = COALESCE("
                    "(SELECT k.RNO FROM temp.xfer_er_key k WHERE k.RNO = "
                    "(SELECT min(m.new) FROM temp.xfer_er_map m WHERE m.old = EE.ERNO) AND ") +
                      rule + L("), (SELECT min(k.RNO) FROM temp.xfer_er_key k WHERE ") + rule + L("))"),
                  {}, L("Linking employees to their employers"));
        db_->exec(L("DELETE FROM EE WHERE ERNO IS NULL"), {}, L("Dropping employees without an employer"));
        result_.counts.employeesKept = count(L("SELECT count(*) FROM EE"));
        stepDone(5);
    }

    // The identification a pay record is linked by, as stored (a null as empty).
    static QStringList identityParts(const QString& p) {
        QStringList parts;
        for (const char* c : {"EENO", "TPYR", "TID", "LN", "FN", "SSN", "TAXST"})
            parts << L("COALESCE(") + p + u'.' + L(c) + L(", '')");
        return parts;
    }
    static QString identityOf(const QString& p) { return identityParts(p).join(L(", ")); }
    static QString joinIdentity(const QString& p, const QString& i) {
        QStringList parts;
        const char* const mine[] = {"old", "tpyr", "tid", "ln", "fn", "ssn", "st"};
        const QStringList theirs = identityParts(p);
        for (int n = 0; n < 7; ++n) parts << i + u'.' + L(mine[n]) + L(" = ") + theirs[n];
        return parts.join(L(" AND "));
    }
    QString dated(const QString& p) const { return L("(") + p + L(".PDATE IS NULL OR ") + p + L(".PDATE >= ?)"); }

    // Pay records are linked once per distinct identification (with last
    // year's employee number), not once per record: an employee's records
    // mostly share theirs.
    void payRecords() {
        step(L("Please wait - Importing Pay Records (Step 4 of 6)"), 70);
        result_.counts.payRecordsInFile = count(L("SELECT count(*) FROM last.PR"));
        db_->exec(L("CREATE TEMP TABLE xfer_id (id INTEGER PRIMARY KEY, old, tpyr, tid, ln, fn, ssn, st, "
                    "own INTEGER, ktpyr TEXT COLLATE NOCASE, ktid TEXT COLLATE NOCASE, kln TEXT COLLATE NOCASE, "
                    "kfn TEXT COLLATE NOCASE, kssn TEXT COLLATE NOCASE, kst TEXT COLLATE NOCASE, tid_out, ssn_out, "
                    "eeno INTEGER, UNIQUE (old, tpyr, tid, ln, fn, ssn, st))"));
        db_->exec(L("INSERT OR IGNORE INTO temp.xfer_id (old, tpyr, tid, ln, fn, ssn, st) SELECT ") + identityOf(L("p")) +
                      L(" FROM last.PR p WHERE ") + dated(L("p")) + L(" ORDER BY p.rowid"),
                  {firstDay()}, L("Reading last year's pay records"));
        db_->exec(L("UPDATE temp.xfer_id SET own = (SELECT min(m.new) FROM temp.xfer_ee_map m WHERE m.old = "
                    "xfer_id.old), ktpyr = rtrim(tpyr), ktid = rtrim(") +
                  padSql(L("tid")) + L("), kln = rtrim(ln), kfn = rtrim(fn), kssn = rtrim(") + padSql(L("ssn")) +
                  L("), kst = rtrim(st), tid_out = ") + padSql(L("tid")) + L(", ssn_out = ") + padSql(L("ssn")));
        stepDone(6);
    }

    QVariant firstDay() const { return pv_.firstPayDate().toString(Qt::ISODate); }

    void linkPayRecords() {
        step(L("Please wait - Linking Employees and Pay Records (Step 5 of 6)"), 85);
        db_->exec(L("CREATE TEMP TABLE xfer_ee_key (EENO INTEGER PRIMARY KEY, tpyr TEXT COLLATE NOCASE, "
                    "tid TEXT COLLATE NOCASE, ln TEXT COLLATE NOCASE, fn TEXT COLLATE NOCASE, "
                    "ssn TEXT COLLATE NOCASE, st TEXT COLLATE NOCASE)"));
        db_->exec(L("INSERT INTO temp.xfer_ee_key SELECT EENO, ") + keySql(L("TPYR")) + L(", ") + keySql(L("TID")) +
                  L(", ") + keySql(L("LN")) + L(", ") + keySql(L("FN")) + L(", ") + keySql(L("SSN")) + L(", ") +
                  keySql(L("TAXST")) + L(" FROM EE"));
        db_->exec(L("CREATE INDEX temp.xfer_ee_key_a ON xfer_ee_key (tpyr, tid, ssn, st)"));
        db_->exec(L("CREATE INDEX temp.xfer_ee_key_b ON xfer_ee_key (tpyr, tid, ln, fn, st)"));

        // The rules in their order, each preferring last year's own employee.
        const auto match = [](std::initializer_list<const char*> fields) {
            QStringList parts;
            for (const char* f : fields) parts << L("e.") + L(f) + L(" = s.k") + L(f);
            const QString rule = parts.join(L(" AND "));
            return L("(SELECT e.EENO FROM temp.xfer_ee_key e WHERE e.EENO = s.own AND ") + rule +
                   L("), (SELECT min(e.EENO) FROM temp.xfer_ee_key e WHERE ") + rule + L(")");
        };
        const QString blanks = L("((s.kfn = '') + (s.kln = '') + (s.kssn = ''))");
        db_->exec(L("UPDATE temp.xfer_id AS s SET eeno = COALESCE(") + match({"tpyr", "tid", "ln", "fn", "ssn", "st"}) +
                      L(", ") + match({"tpyr", "tid", "fn", "ssn", "st"}) + L(", ") +
                      match({"tpyr", "tid", "ln", "ssn", "st"}) + L(", CASE WHEN ") + blanks +
                      L(" >= 2 THEN NULL WHEN s.kfn = '' OR s.kln = '' THEN COALESCE(") +
                      match({"tpyr", "tid", "ssn", "st"}) + L(") WHEN s.kssn = '' THEN COALESCE(") +
                      match({"tpyr", "tid", "ln", "fn", "st"}) + L(") END)"),
                  {}, L("Linking pay records to their employees"));
        reportBlankIdentifications(blanks);

        // What each employee is subject to, once per employee.
        QStringList flags{L("EENO INTEGER PRIMARY KEY")}, flagValues{L("EENO")};
        for (const auto& [name, condition] : subjectFlags()) {
            flags << name;
            flagValues << condition;
        }
        db_->exec(L("CREATE TEMP TABLE xfer_subject (") + flags.join(L(", ")) + L(")"));
        db_->exec(L("INSERT INTO temp.xfer_subject SELECT ") + flagValues.join(L(", ")) + L(" FROM EE"));

        QStringList names{L("EENO")}, values{L("i.eeno")};
        for (const data::Column* c : shared(L("PR"), L("EENO"))) {
            names << c->name;
            values << payValue(*c);
        }
        const QString from = L(" FROM last.PR p CROSS JOIN temp.xfer_id i ON ") + joinIdentity(L("p"), L("i"));
        db_->exec(L("INSERT INTO PR (") + names.join(L(", ")) + L(") SELECT ") + values.join(L(", ")) + from +
                      L(" CROSS JOIN temp.xfer_subject f ON f.EENO = i.eeno WHERE ") + dated(L("p")) +
                      L(" AND rtrim(COALESCE(p.QYR, '')) = ? ORDER BY p.rowid"),
                  {firstDay(), pv_.taxYear.trimmed()}, L("Copying last year's pay records"));
        const std::optional<data::Row> linked = db_->selectOne(
            L("SELECT count(*) AS dated, count(i.eeno) AS linked") + from + L(" WHERE ") + dated(L("p")), {firstDay()});
        const long long datedRows = linked->integer(L("dated"));
        const long long linkedRows = linked->integer(L("linked"));
        result_.counts.payRecordsBeforeYear = result_.counts.payRecordsInFile - datedRows;
        result_.counts.payRecordsWithoutEmployee = datedRows - linkedRows;
        result_.counts.payRecordsKept = count(L("SELECT count(*) FROM PR"));
        result_.counts.payRecordsOfAnotherYear = linkedRows - result_.counts.payRecordsKept;
        stepDone(7);
    }

    void reportBlankIdentifications(const QString& blanks) {
        const std::vector<data::Row> rows =
            db_->select(L("SELECT s.ktpyr, s.ktid, s.kln, s.kfn, s.kssn, s.kst, min(s.id) AS first FROM temp.xfer_id s "
                          "WHERE s.eeno IS NULL AND ") +
                        blanks + L(" >= 2 GROUP BY s.ktpyr, s.ktid, s.kln, s.kfn, s.kssn, s.kst ORDER BY first"));
        for (const data::Row& r : rows) {
            const auto v = [&r](const char* c) { return r.raw(L(c)).toString(); };
            ui_.show(transfermsg::blankIdentification(L("Type: ") + v("ktpyr") + L(", ID: ") + v("ktid") +
                                                      L(", Last name: ") + v("kln") + L(", First name: ") + v("kfn") +
                                                      L(", SSN: ") + v("kssn") + L(", State: ") + v("kst")));
        }
    }

    // Per tax family: whether its amounts are kept (1) or set to 0.
    static std::vector<std::pair<QString, QString>> subjectFlags() {
        const auto yes = [](const QString& flag) { return L("COALESCE(") + flag + L(", '') = 'Y'"); };
        std::vector<std::pair<QString, QString>> f{
            {L("fut"), yes(L("FUT_FLG"))},     {L("sst"), yes(L("SST_WHFLG"))}, {L("med"), yes(L("MED_WHFLG"))},
            {L("sit"), yes(L("SIT_WHFLG"))}};
        for (const char* x : {"SDI", "SUI", "SX1", "LO1", "LO2"}) {
            f.emplace_back(L(x).toLower(), L("COALESCE(") + L(x) + L("_FLG, '') <> 'N'"));
            f.emplace_back(L(x).toLower() + L("wh"), yes(L(x) + L("_WHFLG")));
        }
        return f;
    }

    // A pay record's column as this year takes it: IDs padded, the social
    // security wages capped at the wage base, the taxes the employee is not
    // subject to set to 0.
    QString payValue(const data::Column& c) const {
        const QString n = c.name.toUpper();
        if (n == QLatin1String("TID")) return L("i.tid_out");
        if (n == QLatin1String("SSN")) return L("i.ssn_out");
        const QString p = L("p.") + c.name;
        const auto amountOf = [&n](const QString& tax) {
            for (const char* prefix : {"PP_", "QTD_", "YTD_"})
                if (n == L(prefix) + tax) return true;
            return false;
        };
        const auto keptIf = [](const QString& flag, const QString& value) {
            return L("CASE WHEN f.") + flag + L(" THEN ") + value + L(" ELSE 0 END");
        };
        if (amountOf(L("SS")))
            return keptIf(L("sst"), L("min(") + p + L(", ") + QString::number(pv_.socialSecurityWageBase.units()) + L(")"));
        if (amountOf(L("SSWH"))) return keptIf(L("sst"), p);
        if (amountOf(L("FUTA"))) return keptIf(L("fut"), p);
        if (amountOf(L("MC")) || amountOf(L("MCWH"))) return keptIf(L("med"), p);
        if (amountOf(L("SIT")) || amountOf(L("SITWH"))) return keptIf(L("sit"), p);
        for (const char* x : {"SDI", "SUI", "SX1", "LO1", "LO2"}) {
            if (amountOf(L(x))) return keptIf(L(x).toLower(), p);
            if (amountOf(L(x) + L("WH"))) return keptIf(L(x).toLower() + L("wh"), p);
        }
        return copied(c, L("p"));
    }

    void states() {
        step(L("Please wait - Updating State Configuration file (Step 6 of 6)"), 95);
        db_->exec(L("DELETE FROM QTRST"));
        QStringList names, values;
        for (const data::Column* c : shared(L("QTRST"), QString())) {
            names << c->name;
            values << copied(*c, L("q"));
        }
        db_->exec(L("INSERT INTO QTRST (") + names.join(L(", ")) + L(") SELECT ") + values.join(L(", ")) +
                      L(" FROM last.QTRST q ORDER BY q.rowid"),
                  {}, L("Copying last year's state configuration"));
        result_.counts.states = count(L("SELECT count(*) FROM QTRST"));
        stepDone(8);
    }

    const TransferJob& job_;
    const ProgramValues& pv_;
    FrontEnd& ui_;
    std::optional<Database> db_;
    std::map<QString, QStringList> lastColumns_;
    TransferResult result_;
};

}  // namespace

TransferResult transferFromLastYear(const TransferJob& job, FrontEnd& ui) { return Transfer(job, ui).run(); }

}  // namespace ovaft::interchange
