// The employer record and what is done to it without a window: reading it,
// saving one card, the tax ID guard, the two global changes, walking the
// employer list, the employee list and its order, deleting an employee.
#pragma once

#include "core/textrows.h"
#include "data/database.h"
#include "windows/employers/employercards.h"
#include "windows/employers/employermessages.h"

#include <QString>

#include <initializer_list>
#include <iterator>
#include <optional>
#include <set>
#include <vector>

namespace ovaft::employers {

// RNO as the 4-character text windows pass around.
QString employerKeyText(int rno);

std::optional<data::Row> readEmployer(data::Database& db, int rno);
// Number of EE rows of the employer (any kind).
int employeeCount(data::Database& db, int rno);

// ---------------------------------------------------------------- saving a card

struct CardSave {
    enum class Outcome {
        Saved,
        NotFound,  // the employer row is gone
        BadValue,
        Changed,   // another seat changed the card's columns since the window read them
    } outcome = Outcome::Saved;
    QString badKey;  // BadValue: the card value that cannot be stored
    // The columns the card writes, and the row as it is stored now (after
    // the write when Saved; the other seat's row when Changed).
    QStringList columns;
    std::optional<data::Row> current;
};

// Stores one card's values into the employer row (only that card's columns).
CardSave saveCard(data::Database& db, int rno, Card card, const CardTexts& texts, const SaveContext& context);
// The same, in a transaction of its own, only while the card's columns still
// hold what the window read (`loaded`), unless `guard` says Overwrite.
CardSave saveCard(data::Database& db, int rno, Card card, const CardTexts& texts, const SaveContext& context,
                  const data::LoadedRow& loaded, data::SaveGuard guard);
// The same inside a transaction the caller holds.
CardSave writeCard(data::Database& db, int rno, Card card, const CardTexts& texts, const SaveContext& context);

// The General card may change the tax ID or its type only while a confirmed
// tax ID global change runs, once the employer has employees: otherwise the
// employees and their pay records would keep the old number.
bool taxIdChangeRefused(const CardTexts& snapshot, const CardTexts& now, int employees, bool globalChangeConfirmed);
bool taxIdChanged(const CardTexts& snapshot, const CardTexts& now);
bool taxIdTypeChanged(const CardTexts& snapshot, const CardTexts& now);

// ---------------------------------------------------------------- global changes

struct GlobalChange {
    enum class Outcome {
        Done,
        NoEmployees,
        NotFound,
        BadValue,
        Changed,  // another seat changed the General card's columns: nothing written
    } outcome = Outcome::Done;
    int employees = 0;    // EE rows changed
    int payRecords = 0;   // PR rows changed
    QString badKey;
    // As for a card save: the General card's columns and the stored row.
    QStringList columns;
    std::optional<data::Row> current;
};

// Saves the General card and carries its tax ID, ID type and state tax ID
// into every employee of the employer and the tax ID and type into all their
// pay records, in one transaction: all of it, or (when the card cannot be
// saved or a statement fails) none of it. With no employees the card is still
// saved (NoEmployees). With `loaded`, the General card is written only while
// its columns hold what the window read, unless `guard` says Overwrite.
GlobalChange applyTaxIdGlobalChange(data::Database& db, int rno, const CardTexts& general, const SaveContext& context,
                                    const data::LoadedRow* loaded = nullptr,
                                    data::SaveGuard guard = data::SaveGuard::Overwrite);

enum class RateGroup { StateIncomeTax, Disability, Unemployment, Other, Local1, Local2 };
// "State income tax and Disability Ins." ... as the question names the ticked groups.
QString rateGroupList(const std::set<RateGroup>& groups);

// The sources of a rate reset: the Employee Settings card's texts and the
// employer's remits flags as the State and Local cards show them.
struct RateSources {
    CardTexts employeeSettings;
    CardTexts state;
    CardTexts local;
};
// Writes the ticked groups into every employee of the employer, in one
// transaction. Pay records are not touched.
GlobalChange applyRateGlobalChange(data::Database& db, int rno, const std::set<RateGroup>& groups,
                                   const RateSources& sources);

// ---------------------------------------------------------------- employer list

struct EmployerEntry {
    int rno = 0;
    QString tpyr;
};
// The employers in the order ("A" N1, "S" TID, "E" RNO) and kind filter
// ("T" all, else only that kind) the main window uses.
std::vector<EmployerEntry> employerList(data::Database& db, const QString& order, const QString& kindFilter);

struct Step {
    enum class Outcome { Moved, AtLast, AtFirst, NoEmployers } outcome = Outcome::Moved;
    int rno = 0;       // the employer to show (unchanged at the ends)
    int position = 0;  // the list position to hand back
};
Step stepEmployer(const std::vector<EmployerEntry>& list, int currentRno, int position, bool forward);

// ---------------------------------------------------------------- employee list

// The stored order of the employee list: "A", "S" or "F"; anything else is
// written back as "A".
QString readEmployeeOrder(data::Database& db);
void writeEmployeeOrder(data::Database& db, const QString& order);
// The order as the employee and pay windows take it ("F" there is "E").
QString employeeOrderForWindows(const QString& storedOrder);

struct EmployeeLine {
    QString mark;  // "X" when the street is longer than the W-2 program takes
    QString lastName, firstName, middleName, suffix, ssn, addr1, street, city, state, zip, zip4;
    int eeno = 0;
};

struct EmployeeList;

// The lines of the employee list kept as the window's grid shows them, all
// texts in one buffer: per employee the mark, last, first and middle name,
// suffix, SSN as shown (nnn-nn-nnnn), address line 1, street, city, state,
// ZIP, ZIP+4 and EENO (4 digits), then, not shown, the SSN as stored. A
// line is made from its row when asked for.
class EmployeeLines {
public:
    static constexpr int kShownFields = 13;

    EmployeeLines();
    EmployeeLines(std::initializer_list<EmployeeLine> lines);  // NOLINT: a list of lines is the point

    qsizetype size() const { return rows_.rows(); }
    bool empty() const { return rows_.empty(); }
    EmployeeLine operator[](qsizetype i) const;
    EmployeeLine front() const { return (*this)[0]; }
    int eeno(qsizetype i) const { return eenos_[static_cast<size_t>(i)]; }
    void push_back(const EmployeeLine& line);
    void reserve(qsizetype lines);
    // The grid's rows (shown fields first).
    const TextRows& rows() const { return rows_; }

    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = EmployeeLine;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = EmployeeLine;
        const_iterator(const EmployeeLines* lines, qsizetype i) : lines_(lines), i_(i) {}
        EmployeeLine operator*() const { return (*lines_)[i_]; }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator==(const const_iterator& o) const { return i_ == o.i_; }
        bool operator!=(const const_iterator& o) const { return i_ != o.i_; }

    private:
        const EmployeeLines* lines_;
        qsizetype i_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    friend EmployeeList employeeList(data::Database& db, int rno, const QString& employerKind, const QString& order);
    TextRows rows_;
    std::vector<int> eenos_;
};

struct EmployeeList {
    EmployeeLines lines;
    int longStreets = 0;
};
// Employees of the employer whose kind is the employer's, in the stored order.
EmployeeList employeeList(data::Database& db, int rno, const QString& employerKind, const QString& order);
// Characters 23 to 40 of a street are more than the W-2 program takes.
bool streetTooLong(const QString& street);

// ---------------------------------------------------------------- deleting an employee

struct DeleteCheck {
    enum class Outcome { Allowed, HasPayRecords, NotFound } outcome = Outcome::Allowed;
    QString lastName;
};
DeleteCheck checkEmployeeDelete(data::Database& db, int eeno);
void deleteEmployee(data::Database& db, int eeno);

}  // namespace ovaft::employers
