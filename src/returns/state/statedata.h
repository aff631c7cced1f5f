// What the state reports read: the employer row, the employer's employees
// and all their pay records, each table in one query (never one query per
// employee), into plain values the quarter engine works on.
#pragma once

#include "core/decimal.h"
#include "data/database.h"
#include "returns/period/sequence.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <vector>

namespace ovaft::state {

struct StateEmployer {
    int rno = 0;
    QString idt, tid, tpyr, n1, n2, addr1, str, city, state, zip4;
    QString zip;  // the leading digits of ZIP (up to 5), "00000" when there are none
    QString stuicId, taxArea, countyCode, sicCode, stitle, cname, cphone, email, njRegistration, stidno, stfile1;
    Rate suiRate;     // ER_SUI_PCT
    Money suiBase;    // ER_SUI_UPL
    Money njWeeklyBase;
};

struct StateEmployee {
    int eeno = 0;
    QString tpyr, ln, fn, mn, suf, ssn, seasonal;
    QDate hireDate;        // invalid when the stored text is not a date
    QDate separationDate;  // likewise
    bool suiSubject = false;  // SUI_FLG "Y"
    // The description's extra EE columns, in its order, as texts.
    QStringList extra;
};

struct PayLine {
    int eeno = 0;
    QDate pdate;
    int qno = 0;  // QNO as a number (0 when not one)
    int qyr = 0;  // QYR likewise
    Money ppSui, qtdSui, ytdSui;
    long long qtdWeeks = 0;  // QTD_NJWKS in hundredths
    // The description's extra PR columns, in its order.
    std::vector<Money> extra;
};

// ZIP as the reports print it: its leading digits, at most five, "00000" without any.
QString zipDigits(const QString& zip);

std::optional<StateEmployer> readStateEmployer(data::Database& db, int rno);
// The employer's employees in the chosen order.
std::vector<StateEmployee> readStateEmployees(data::Database& db, int rno, period::EmployeeSequence sequence,
                                              const QStringList& extraColumns = {});

// Every pay record of the employer's employees, by employee and date.
class PayRecords {
public:
    PayRecords() = default;
    explicit PayRecords(std::vector<PayLine> lines);
    // The employee's records in date order (empty when none).
    std::span<const PayLine> of(int eeno) const;
    size_t size() const { return lines_.size(); }

private:
    std::vector<PayLine> lines_;
    std::vector<std::pair<int, std::pair<size_t, size_t>>> ranges_;  // eeno -> [begin, end)
};

PayRecords readPayRecords(data::Database& db, int rno, const QStringList& extraColumns = {});

}  // namespace ovaft::state
