/*
 * Runs the pay detail work behind the window: picking the employee, creating or loading a pay
 * record, computing it, saving it and composing its printed sheet. open() must come first, since
 * it sets the mode and loads the employee that later calls rely on. In an add, leavePayDate stores
 * a new record at once, applySave fills it and exit deletes it again if the add is cancelled.
 * Questions go out through the asker, and the returned Next tells the caller whether to stay,
 * close or show another employee. Saves are done with the employee held in a transaction.
 */
#include "windows/payroll/paydetailsession.h"

#include "core/dates.h"
#include "core/programvalues.h"
#include "printing/pagecomposer.h"

namespace ovaft::paydetail {

using data::Database;
using data::DbError;
using data::Row;
using payroll::AmountTooLarge;
using payroll::PayrollError;
using payroll::PayRecord;
using payroll::WorkCount;

// An employee is active when the separation date counts as no date under the working-range rule. A
// date that does count makes the employee inactive.
bool isActiveSeparationDate(const QDate& separation) {
    return meansNoDate(separation, NoDateRule::OutsideWorkingRange);
}

// Reads the employees of one employer and type in run order: S sorts by SSN, E by EENO, and any
// other or empty code by last name. EENO also settles ties, so employees with equal names keep a
// fixed order.
std::vector<PayrollEmployee> payrollEmployees(Database& db, int employer, const QString& employerType,
                                              const QString& order) {
    QString orderBy;
    const QString o = order.trimmed().toUpper();
    if (o == QLatin1String("S")) orderBy = QStringLiteral("ORDER BY SSN, EENO");
    else if (o == QLatin1String("E")) orderBy = QStringLiteral("ORDER BY EENO");
    else orderBy = data::orderByNames({QStringLiteral("LN")}, QStringLiteral("EENO"));
    const auto rows = db.select(QStringLiteral("SELECT EENO, LN, FN, SSN, SEPDATE FROM EE WHERE ERNO = ? AND TPYR = ? ") +
                                    orderBy,
                                {employer, employerType}, QStringLiteral("EE"), QStringLiteral("Reading the employees"));
    std::vector<PayrollEmployee> out;
    out.reserve(rows.size());
    for (const Row& r : rows) {
        PayrollEmployee e;
        e.key = static_cast<int>(r.integer(QStringLiteral("EENO")));
        e.lastName = r.text(QStringLiteral("LN")).trimmed();
        e.firstName = r.text(QStringLiteral("FN")).trimmed();
        e.ssn = r.text(QStringLiteral("SSN")).trimmed();
        e.active = isActiveSeparationDate(r.date(QStringLiteral("SEPDATE")));
        out.push_back(e);
    }
    return out;
}

// Returns the count in thousandths, or nothing if it is unusable. Hours allow two decimals up to
// 999.99, other kinds one decimal up to 99.9. For example 2.5 weeks gives 2500, while 2.25 gives
// 2250, which leaves 50 when divided by 100 and is refused.
std::optional<long long> parseWorkCount(const QString& text, WorkCount kind) {
    const QString t = text.trimmed();
    // An empty field counts as zero, not as an error; workCountValue then asks whether zero is
    // meant.
    if (t.isEmpty()) return 0;
    // Letting through only digits and points rules out signs and exponents before the number is
    // parsed.
    for (QChar ch : t)
        if (!ch.isDigit() && ch != u'.') return std::nullopt;
    const auto v = detail::parseScaled(t, 3);
    if (!v || *v < 0) return std::nullopt;
    const bool hours = kind == WorkCount::Hours;
    const long long step = hours ? 10 : 100;         // two or one decimal
    const long long largest = hours ? 999990 : 99900;  // 999.99 hours, 99.9 weeks
    if (*v % step != 0 || *v > largest) return std::nullopt;
    return static_cast<long long>(*v);
}

// Turns thousandths back into the form parseWorkCount accepts. For hours, 8050 splits into 8 and
// 50, and 50 / 10 = 5 is padded to give 8.05; for weeks, 2500 gives 2.5. Digits beyond the shown
// decimals are cut off, not rounded.
QString workCountText(long long thousandths, WorkCount kind) {
    const bool hours = kind == WorkCount::Hours;
    const long long whole = thousandths / 1000;
    const long long frac = thousandths % 1000;
    return hours ? QStringLiteral("%1.%2").arg(whole).arg(frac / 10, 2, 10, QLatin1Char('0'))
                 : QStringLiteral("%1.%2").arg(whole).arg(frac / 100);
}

PayDetailSession::PayDetailSession(Database& db, PayDetailValues& values, Asker ask)
    : db_(db), values_(values), ask_(std::move(ask)) {}

QString PayDetailSession::preloadDate() const { return programValues().quarterStartShort[0]; }

// Sets the mode from the caller's values, then either starts an employer run or loads a single
// employee. Database errors are shown here and close the window, so they do not leave this method.
Next PayDetailSession::open() {
    const QString mode = values_.mode.trimmed().toUpper();
    // A mode text other than A or C falls back to Look, the mode that writes nothing on
    // Apply/Save.
    mode_ = mode == QLatin1String("A") ? Mode::Add : mode == QLatin1String("C") ? Mode::Change : Mode::Look;
    fromEmployer_ = values_.callerCode.trimmed().toUpper() == QLatin1String("ER");
    taxState_ = values_.taxingState.trimmed();

    try {
        if (mode_ == Mode::Add && fromEmployer_) {
            run_ = payrollEmployees(db_, values_.employerKey.trimmed().toInt(), values_.employerType.text(),
                                    values_.employeeOrder.text());
            if (run_.empty()) {
                ask(Msg::NoEmployees);
                return Next::Close;
            }
            // The run starts at the first employee unless the caller's employee is in the list and
            // the user says Yes. If that employee is not in the list, no question is asked.
            int start = 0;
            const int wanted = values_.employeeKey.trimmed().toInt();
            for (int i = 0; i < static_cast<int>(run_.size()); ++i) {
                if (run_[i].key != wanted) continue;
                if (ask_(startQuestion(run_[i].lastName, run_[i].firstName, run_[i].ssn)) == MsgResult::Yes) start = i;
                break;
            }
            if (!moveToActive(start)) return Next::Close;
            ask(Msg::DateIntro);
            return Next::Stay;
        }

        if (!loadEmployee(values_.employeeKey.trimmed().toInt())) return Next::Close;
        // Only a notice; the window still opens for an inactive employee.
        if (!fromEmployer_ && !isActiveSeparationDate(employeeRow_.date(QStringLiteral("SEPDATE"))))
            ask(Msg::InactiveSeparated);
        if (mode_ != Mode::Add) {
            loadRecords();
            // The earliest record is the default, and a record of exactly the wanted date replaces
            // it. A date that is unreadable or has no record leaves the default standing.
            int index = records_.empty() ? -1 : 0;
            if (const auto wanted = parseDateText(values_.payDate.trimmed())) {
                for (int i = 0; i < static_cast<int>(records_.size()); ++i)
                    if (records_[i].payDate == *wanted) index = i;
            }
            if (index >= 0) showRecordAt(index);
            // Without a record there is nothing to change, so Change drops back to Look.
            if (!record_) mode_ = Mode::Look;
        }
        return Next::Stay;
    } catch (const DbError& e) {
        ask_(failure(e.userText()));
        return Next::Close;
    }
}

// Makes one employee current: row, tax context and the name fields in values_. Returns false after
// telling the user when the employee does not exist; database errors pass to the caller.
bool PayDetailSession::loadEmployee(int key) {
    auto row = payroll::findEmployeeRow(db_, key);
    if (!row) {
        ask_(failure(QStringLiteral(" Employee not found ")));
        return false;
    }
    employeeRow_ = *row;
    employee_ = key;
    // Must come before loadPayContext, which is given this state. The employee's own state is used
    // only where none is set yet.
    if (taxState_.isEmpty()) taxState_ = row->text(QStringLiteral("TAXST")).trimmed();
    context_ = payroll::loadPayContext(
        db_, key, taxState_,
        payroll::TaxSwitches::fromTexts(values_.remitsSdi, values_.remitsSui, values_.remitsOther, values_.remitsLocal1,
                                        values_.remitsLocal2));
    // The key is written back padded to four digits, so 37 becomes 0037.
    values_.employeeKey = zeroPad(key, 4);
    values_.firstName = row->text(QStringLiteral("FN"));
    values_.middleName = row->text(QStringLiteral("MN"));
    values_.lastName = row->text(QStringLiteral("LN"));
    values_.suffix = row->text(QStringLiteral("SUF"));
    values_.ssn = row->text(QStringLiteral("SSN"));
    // A held record belongs to the employee shown before; left in place, it would be saved or
    // deleted under the new employee's key.
    record_.reset();
    previous_.reset();
    return true;
}

// Finds the first active employee at or after the given position and loads it. With active,
// inactive, inactive, active and a start at position 1, the user is asked once and position 3 is
// loaded. False means that the run is over, refused, or that the employee could not be loaded.
bool PayDetailSession::moveToActive(int from) {
    const int n = static_cast<int>(run_.size());
    if (from < n && !run_[from].active) {
        if (ask(Msg::EmployeeInactive) != MsgResult::Yes) return false;
        ++from;
        while (from < n && !run_[from].active) ++from;
    }
    if (from >= n) {
        ask(Msg::EndOfEmployees);
        return false;
    }
    runPosition_ = from;
    return loadEmployee(run_[from].key);
}

Next PayDetailSession::nextEmployee() {
    // The end is tested before the question, so the user is not asked to continue when nobody is
    // left.
    if (runPosition_ + 1 >= static_cast<int>(run_.size())) {
        ask(Msg::EndOfEmployees);
        return Next::Close;
    }
    if (ask(Msg::ContinueNext) != MsgResult::Yes) return Next::Close;
    try {
        return moveToActive(runPosition_ + 1) ? Next::NextEmployee : Next::Close;
    } catch (const DbError& e) {
        ask_(failure(e.userText()));
        return Next::Close;
    }
}

// Checks the typed date and, if it is good, creates the pay record in the database straight away.
// accepted is set only at the very end, once the record has been stored and read back.
PayDetailSession::DateResult PayDetailSession::leavePayDate(const QString& typed) {
    DateResult res;
    // With a record already held, leaving the field again does nothing, which prevents a second
    // insert.
    if (mode_ != Mode::Add || record_) return res;
    const ProgramValues& pv = programValues();
    const auto date = parseDateText(typed.trimmed());
    if (!date) {
        ask(Msg::DateNotValid);
        return res;
    }
    // Set before the range test, so that a readable date is handed back in the normal format even
    // when it is refused.
    res.shown = formatShortDate(*date);
    if (*date < pv.firstPayDate() || *date > pv.lastPayDate()) {
        ask_(outOfRange(pv.quarterStartShort[0], pv.quarterEndShort[4], pv.taxYear.trimmed()));
        return res;
    }
    try {
        // Looked up before the employer's row is touched, so a duplicate date does not change the
        // employer.
        if (payroll::findPayRecord(db_, employee_, *date)) {
            ask(Msg::DuplicateDate);
            return res;
        }
        // The employer's date is written once per session, with the first date that gets this far.
        // The flag is set only after the update succeeds, so a failed update is tried again with
        // the next date.
        if (fromEmployer_ && !employerDateStored_) {
            const int employer = values_.employerKey.trimmed().toInt();
            if (!db_.selectOne(QStringLiteral("SELECT RNO FROM ER WHERE RNO = ?"), {employer}, QStringLiteral("ER"))) {
                ask(Msg::EmployerNotFound);
                res.next = Next::Close;
                return res;
            }
            db_.update(data::RowValues(QStringLiteral("ER")).set(QStringLiteral("DTLMT"), *date),
                       QStringLiteral("RNO = ?"), {employer}, QStringLiteral("Saving the employer's last pay date"));
            employerDateStored_ = true;
        }
    } catch (const DbError& e) {
        ask_(failure(e.userText()));
        return res;
    }
    try {
        // The insert can still be refused although the lookup above found nothing, for instance if
        // another user adds the same date in between. That is reported as a duplicate and does not
        // ask the window to close, unlike the other failures.
        payroll::insertNewPayRecord(db_, employeeRow_, *date, taxState_);
    } catch (const PayrollError&) {
        ask(Msg::DuplicateDate);
        return res;
    } catch (const DbError&) {
        ask(Msg::NotInitialized);
        res.next = Next::Close;
        return res;
    } catch (const AmountTooLarge&) {
        ask(Msg::NotInitialized);
        res.next = Next::Close;
        return res;
    }
    try {
        // Read back from the database, so later calculations start from what is really stored.
        record_ = payroll::findPayRecord(db_, employee_, *date);
        if (!record_) {
            ask(Msg::NewRecordNotFound);
            res.next = Next::Close;
            return res;
        }
        previous_ = payroll::previousPayRecord(db_, employee_, *date);
    } catch (const DbError&) {
        // The read may fail after record_ was filled. Clearing it keeps exit() from treating this
        // as an add in progress.
        record_.reset();
        ask(Msg::NotInitialized);
        res.next = Next::Close;
        return res;
    }
    res.accepted = true;
    return res;
}

payroll::PriorTotals PayDetailSession::prior() const {
    return record_ ? payroll::priorTotals(*record_, previous()) : payroll::PriorTotals{};
}

// Reads an entered amount: empty is zero, unreadable text brings a message and no value. The rest
// is rounded to cents, half away from zero, so 10.005 becomes 10.01.
std::optional<Money> PayDetailSession::amount(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return Money();
    const auto m = Money::parse(t);
    if (!m) {
        ask(Msg::NotNumeric);
        return std::nullopt;
    }
    return m->roundedHalfAwayFromZero(2);
}

// Withholding must stay below the wages: 500.00 on 500.00 is refused, 499.99 passes. Zero
// withholding passes even with zero wages, hence the first test.
bool PayDetailSession::federalWithholdingOk(Money withheld, Money wages) {
    if (withheld > Money() && withheld >= wages) {
        ask(Msg::WithholdingExceeds);
        return false;
    }
    return true;
}

// No value is returned for an unreadable count or for a zero the user does not confirm, so callers
// need no separate test for the two.
std::optional<long long> PayDetailSession::workCountValue(const QString& text) {
    const WorkCount kind = workCount();
    const auto v = parseWorkCount(text, kind);
    if (!v) {
        ask(kind == WorkCount::Hours ? Msg::HoursNotNumeric : Msg::WeeksNotNumeric);
        return std::nullopt;
    }
    if (*v == 0 && ask(kind == WorkCount::Hours ? Msg::HoursZero : Msg::WeeksZero) != MsgResult::Yes) return std::nullopt;
    return v;
}

// Amounts of zero or less pass without a question. Refusing the first question turns the amount
// into zero. The second is asked only if state income tax is withheld for the employee, since
// otherwise there are no state wages to add it to.
PayDetailSession::SubS PayDetailSession::confirmSubS(Money amount) {
    if (amount <= Money()) return {amount, false};
    if (ask(Msg::SubSOnly) != MsgResult::Yes) return {Money(), false};
    const bool inState = context_.employee.sit.withheld && ask(Msg::SubSInState) == MsgResult::Yes;
    return {amount, inState};
}

// Needs a held record, because record_ is used unchecked. It works from the previous record as
// loaded, which suits display; saving goes through computedOnStored instead.
payroll::PayComputation PayDetailSession::compute(const payroll::PayEntry& entry) const {
    return payroll::computePayRecord(context_, entry, *record_, previous());
}

payroll::PayRecord PayDetailSession::computedOnStored(const payroll::PayEntry& entry) const {
    // Another seat may have added or changed an earlier record of the
    // employee since the figures were shown: the wage limits of this one
    // start from the earlier records as they are stored now. Nothing is
    // asked here; the employee is held.
    const std::optional<payroll::PayRecord> stored = payroll::previousPayRecord(db_, employee_, record_->payDate);
    return payroll::computePayRecord(context_, entry, *record_, stored ? &*stored : nullptr).record;
}

namespace {

// The pay record columns a save of a changed record compares: all it writes
// but the running totals, which re-totalling after a change of an earlier
// record rewrites as a matter of course (the save sets them again anyway).
QStringList comparedColumns(const PayRecord& r) {
    QStringList out;
    // EENO and PDATE are left out because they are the key the row is looked up by, so they cannot
    // differ.
    for (const QString& c : data::columnsOf(payroll::payRecordValues(r)))
        if (!c.startsWith(QLatin1String("QTD_"), Qt::CaseInsensitive) &&
            !c.startsWith(QLatin1String("YTD_"), Qt::CaseInsensitive) &&
            c.compare(QLatin1String("EENO"), Qt::CaseInsensitive) != 0 &&
            c.compare(QLatin1String("PDATE"), Qt::CaseInsensitive) != 0)
            out << c;
    return out;
}

}  // namespace

// Saves a changed record only if the stored row still matches the one loaded. Each pass of the
// loop checks and saves in one transaction; on a conflict that transaction ends first, and only
// then is the user asked. Errors pass to applySave, which reports them.
Next PayDetailSession::saveChange(const payroll::PayEntry& entry) {
    // Everything is worked out before the employee is held, so no seat
    // waits on this one while a box waits for a person.
    const payroll::PayComputation c = compute(entry);
    const QDate date = record_->payDate;
    const QStringList compared = comparedColumns(c.record);
    // The first pass refuses to save over another user's change. Only the Keep mine answer relaxes
    // this for the next pass.
    data::SaveGuard guard = data::SaveGuard::IfUnchanged;
    for (;;) {
        // Declared outside the inner block, because the outcome and the current row are still
        // needed after the transaction has ended.
        data::GuardedSave found;
        {
            data::Transaction tx = db_.transaction();
            // The employee before the record, in the order every re-totalling takes them.
            db_.holdEmployee(employee_);
            found = db_.checkLoadedRow(QStringLiteral("PR"), QStringLiteral("EENO = ? AND PDATE = ?"),
                                       {QVariant::fromValue<qlonglong>(employee_), formatIsoDate(date)}, loaded_, guard,
                                       compared, QStringLiteral("Reading the pay record"));
            if (found.outcome == data::GuardedSave::Outcome::Saved) {
                // Computed again now that the employee is held. The result from before the loop
                // serves only to bring out refusals early and to name the compared columns.
                payroll::savePayRecord(db_, computedOnStored(entry), &tx);
                tx.commit();
                break;
            }
        }  // rolled back: nothing is held from here on
        if (found.outcome == data::GuardedSave::Outcome::Gone) {
            ask(Msg::DeletedByOther);
            loadRecords();
            // With the deleted record gone there may be nothing left to show.
            if (records_.empty()) return Next::Close;
            showDate(date);
            return Next::Stay;
        }
        switch (conflictChoiceOf(ask(Msg::ChangedByOther))) {
        // continue applies to the for loop, so the whole check runs again with a new transaction.
        // If the record has been deleted in the meantime, the next pass still finds that out.
        case ConflictChoice::KeepMine: guard = data::SaveGuard::Overwrite; continue;
        case ConflictChoice::KeepTheirs:
            // Only this record, as it is stored now.
            record_ = payroll::payRecordFromRow(*found.current);
            loaded_ = data::LoadedRow(*found.current);
            if (recordIndex_ >= 0 && recordIndex_ < static_cast<int>(records_.size())) {
                // The lists are updated along with the current record, so that stepping away and
                // back shows the same values and later saves compare against the right row.
                records_[recordIndex_] = *record_;
                loadedRows_[recordIndex_] = loaded_;
            }
            mode_ = Mode::Look;
            return Next::Stay;
        case ConflictChoice::Reload:
            // The employee's settings and every one of the employee's records.
            if (!loadEmployee(employee_)) return Next::Close;
            loadRecords();
            showDate(date);
            return Next::Stay;
        }
    }
    // Opened from the employee window, a save ends the work; opened from the employer window, the
    // saved record stays on show with fresh totals.
    if (!fromEmployer_) return Next::Close;
    loadRecords();
    showDate(date);
    return Next::Stay;
}

// Shows the record of the given date or, if it is gone, the last one before it; with none before
// it, the first. With records of 01/05, 01/19 and 02/02, deleting 01/19 leads to 01/05. This
// relies on loadRecords sorting by date.
void PayDetailSession::showDate(const QDate& date) {
    mode_ = Mode::Look;
    if (records_.empty()) {
        record_.reset();
        previous_.reset();
        return;
    }
    int index = 0;
    for (int i = 0; i < static_cast<int>(records_.size()); ++i)
        if (records_[i].payDate <= date) index = i;
    showRecordAt(index);
}

// Change goes to saveChange, Look writes nothing, and Add fills in the record that leavePayDate
// created. Refusals and database errors are shown here and leave the window open with the record
// still held.
Next PayDetailSession::applySave(const payroll::PayEntry& entry) {
    try {
        if (mode_ == Mode::Change && record_) return saveChange(entry);
        // A finished add clears record_, so a second press ends here instead of saving twice.
        if (!record_ || !payroll::findPayRecord(db_, employee_, record_->payDate)) {
            ask(Msg::DoubleClick);
            return Next::Stay;
        }
        if (mode_ == Mode::Look) return Next::Stay;
        compute(entry);  // a refusal comes before anything is held
        data::Transaction tx = db_.transaction();
        db_.holdEmployee(employee_);
        payroll::savePayRecord(db_, computedOnStored(entry), &tx);
        tx.commit();
    } catch (const AmountTooLarge& e) {
        ask_({e.userText(), AmountTooLarge::caption(), MsgStyle::Warning});
        return Next::Stay;
    } catch (const PayrollError& e) {
        ask_(failure(e.userText()));
        return Next::Stay;
    } catch (const DbError& e) {
        ask_(failure(e.userText()));
        return Next::Stay;
    }
    // Cleared before moving on, so that neither a repeated save nor exit() can act on the record
    // just finished.
    record_.reset();
    previous_.reset();
    if (!fromEmployer_) return Next::Close;
    return nextEmployee();
}

// Leaves the current work after asking. A cancelled add has to delete its record, because
// leavePayDate has already stored it; in an employer run, the next employee is then offered.
Next PayDetailSession::exit() {
    if (mode_ == Mode::Change && record_) {
        if (ask(Msg::CancelChanges) != MsgResult::Yes) return Next::Stay;
        try {
            payroll::retotalFollowing(db_, employee_, record_->payDate);
        } catch (const std::exception&) {
            // The stored records are as they were; nothing of this window's was written.
        }
        return Next::Close;
    }
    if (mode_ == Mode::Add && record_) {
        if (ask(Msg::CancelAdd) != MsgResult::Yes) return Next::Stay;
        try {
            payroll::deletePayRecord(db_, employee_, record_->payDate);
        } catch (const DbError& e) {
            ask_(failure(e.userText()));
            return Next::Stay;
        } catch (const PayrollError&) {
            // Already gone.
        }
        record_.reset();
        previous_.reset();
        if (fromEmployer_) return nextEmployee();
        return Next::Close;
    }
    return Next::Close;
}

void PayDetailSession::enableChange() {
    // Only the mode changes. An add keeps its mode, since applySave and exit treat a new record
    // differently from a changed one.
    if (record_ && mode_ != Mode::Add) mode_ = Mode::Change;
}

// Fills two lists that must stay the same length and order: the records and the rows they were
// loaded from, which saveChange compares against. The index stays at -1 until showRecordAt picks a
// record; record_ itself is not touched.
void PayDetailSession::loadRecords() {
    records_.clear();
    loadedRows_.clear();
    for (const Row& row : db_.select(QStringLiteral("SELECT * FROM PR WHERE EENO = ? ORDER BY PDATE"),
                                     {QVariant::fromValue<qlonglong>(employee_)}, QStringLiteral("PR"),
                                     QStringLiteral("Reading the pay records"))) {
        records_.push_back(payroll::payRecordFromRow(row));
        loadedRows_.emplace_back(row);
    }
    recordIndex_ = -1;
}

// The index must be valid for both lists, as it is not checked. The neighbour before it is the
// earlier pay record the calculation builds on, and the first record has none.
void PayDetailSession::showRecordAt(int index) {
    recordIndex_ = index;
    record_ = records_[index];
    loaded_ = loadedRows_[index];
    if (index > 0) previous_ = records_[index - 1];
    else previous_.reset();
}

bool PayDetailSession::stepRecord(bool forward) {
    if (mode_ == Mode::Add) return false;
    const int i = recordIndex_ + (forward ? 1 : -1);
    // The separate test for a negative current index is needed because stepping forward from -1
    // would otherwise land on record 0. Running past either end is reported before any question
    // about dropping changes.
    if (recordIndex_ < 0 || i < 0 || i >= static_cast<int>(records_.size())) {
        ask(Msg::NoMoreRecords);
        return false;
    }
    // Changes typed after "Enable Change" live only in the window until
    // Apply/Save: moving on drops them, so ask first as Exit/Close does.
    if (mode_ == Mode::Change && ask(Msg::CancelChanges) != MsgResult::Yes) return false;
    showRecordAt(i);
    // A change applies to one record only; the next one has to be enabled again.
    mode_ = Mode::Look;
    return true;
}

// ---------------------------------------------------------------- pay data sheet

namespace {

// Pads each amount on the left to its column width, which lines up because the sheet uses a
// fixed-width font. An amount wider than its column is not cut, but pushes the rest of the row to
// the right.
QString columns(const std::vector<Money>& amounts, const std::vector<int>& widths) {
    QString s;
    for (size_t i = 0; i < amounts.size() && i < widths.size(); ++i)
        s += amounts[i].toString(2).rightJustified(widths[i]);
    return s;
}

QString ssnShown(const QString& ssn) {
    const QString d = ssn.trimmed();
    // Nine characters are split 3-2-4, so 123456789 prints as 123-45-6789; any other length prints
    // as it is.
    return d.size() == 9 ? d.left(3) + u'-' + d.mid(3, 2) + u'-' + d.mid(5) : d;
}

}  // namespace

// Builds the sheet from the record passed in and the names in values_, without reading the
// database. The print time is a parameter too, so the same input gives the same text.
printing::Document PayDetailSession::payDataSheet(const PayRecord& r, const QDateTime& printed) const {
    constexpr double kStep = 0.175;
    printing::PageComposer c;
    c.beginJob(QStringLiteral("Print Pay Details"));
    c.beginPage(QStringLiteral("Courier New"), 10);
    c.setLineStep(kStep);

    double y = 1.0;
    c.placeText(1.0, y, QStringLiteral(" - EMPLOYEE PAY DATA SHEET - "));
    c.placeText(5.0, y, QStringLiteral("Date/Time printed: "));
    c.placeText(6.4, y, formatShortDate(printed.date()));
    c.placeText(7.6, y, printed.time().toString(QStringLiteral("hh:mm:ss")));
    y += 2 * kStep;

    QString name = values_.lastName.trimmed() + QStringLiteral(", ") + values_.firstName.trimmed();
    if (!values_.middleName.trimmed().isEmpty()) name += u' ' + values_.middleName.trimmed();
    if (!values_.suffix.trimmed().isEmpty()) name += u' ' + values_.suffix.trimmed();
    const std::pair<QString, QString> heading[] = {
        {QStringLiteral("Employer..............:"), values_.employerName.trimmed()},
        {QStringLiteral("Employee Name.........:"), name},
        {QStringLiteral("Social Security Number:"), ssnShown(values_.ssn)},
        {QStringLiteral("Pay period end date...:"), shortDateOrZeros(r.payDate)},
    };
    for (const auto& [label, value] : heading) {
        c.placeText(1.0, y, label);
        c.placeText(3.0, y, value);
        y += kStep;
    }

    // These widths match the headings below: the first heading ends at character 11, the next 14
    // further on, and so on. Change a width and its heading together.
    const std::vector<int> five = {11, 14, 14, 15, 12};
    const std::vector<int> three = {11, 14, 14};
    const payroll::PayAmounts* rows[] = {&r.pp, &r.qtd, &r.ytd};
    const QString rowLabels[] = {QStringLiteral(" Cur:"), QStringLiteral(" QTD:"), QStringLiteral(" YTD:")};
    // Taken from the record's own tax state, so the sheet labels the count by the state that
    // record was stored with.
    const WorkCount work = payroll::workCountOf(r.taxState);

    // Prints one table and moves y down through title, heading and three rows, so the order of the
    // calls is the order on the page. An empty last function leaves out the separate right-hand
    // column.
    auto block = [&](const QString& title, const QString& head, const QString& lastHead,
                     const std::function<std::vector<Money>(const payroll::PayAmounts&)>& amounts,
                     const std::function<Money(const payroll::PayAmounts&)>& last, const std::vector<int>& widths,
                     bool withWork) {
        y += kStep;
        c.placeText(0.5, y, title);
        y += kStep;
        c.placeText(1.0, y, head);
        if (!lastHead.isEmpty()) c.placeText(7.6, y, lastHead);
        if (withWork)
            c.placeText(5.5, y, work == WorkCount::Hours ? QStringLiteral("Hours worked") : QStringLiteral("Weeks worked"));
        for (int i = 0; i < 3; ++i) {
            y += kStep;
            c.placeText(0.5, y, rowLabels[i]);
            c.placeText(1.0, y, columns(amounts(*rows[i]), widths));
            if (last) c.placeText(8.4, y, last(*rows[i]).toString(2), printing::Align::Right);
            // The work count is printed for the current and quarter rows only; the year row has
            // none.
            if (withWork && i < 2)
                c.placeText(6.7, y, workCountText(i == 0 ? r.ppWeeks : r.qtdWeeks, work), printing::Align::Right);
        }
    };
    const bool usesWork = work != WorkCount::None;
    block(QStringLiteral("Wages:"),
          QStringLiteral("    Federal       Soc Sec      Medicare       Def.Comp        Tips"), QStringLiteral("FX1 Pmts"),
          [](const payroll::PayAmounts& a) { return std::vector<Money>{a.fit, a.ss, a.mc, a.dc, a.tips}; },
          [](const payroll::PayAmounts& a) { return a.fx1; }, five, false);
    block(QStringLiteral("Tax w/h:"), QStringLiteral("    Federal       Soc Sec      Medicare"), QString(),
          [](const payroll::PayAmounts& a) { return std::vector<Money>{a.fitwh, a.sswh, a.mcwh}; }, nullptr, three,
          usesWork);
    // Shared by the wages and the withholding table, so both must list their state amounts in this
    // same order.
    const QString stateHead = QStringLiteral("     St Inc           SDI           SUI          Other     Local 1");
    block(QStringLiteral("Wages:"), stateHead, QStringLiteral(" Local 2"),
          [](const payroll::PayAmounts& a) { return std::vector<Money>{a.sit, a.sdi, a.sui, a.sx1, a.lo1}; },
          [](const payroll::PayAmounts& a) { return a.lo2; }, five, false);
    block(QStringLiteral("Tax w/h:"), stateHead, QStringLiteral(" Local 2"),
          [](const payroll::PayAmounts& a) {
              return std::vector<Money>{a.sitwh, a.sdiwh, a.suiwh, a.sx1wh, a.lo1wh};
          },
          [](const payroll::PayAmounts& a) { return a.lo2wh; }, five, false);

    y += 2 * kStep;
    for (const char* line : {"legend:", "[Cur] Current Pay Period", "[Def.Comp] Deferred Compensation",
                             "[FX1] Earned Income Credit", "[QTD] Quarter-to-date", "[SDI] State Disability Insurance",
                             "[St Inc] State Income", "[SUI] State Unemployment Insurance", "[YTD] Year-to-date"}) {
        c.placeText(0.5, y, QString::fromLatin1(line));
        y += kStep;
    }
    return c.endJob();
}

}  // namespace ovaft::paydetail
