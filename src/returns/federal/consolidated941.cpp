/*
 * Adds up the saved 941 copies of the regular employer records that share one EIN, then opens,
 * stores and describes the resulting return. openConsolidated941 runs the path: heading, sums,
 * then either the saved C941 copy or a new form made from the totals, and last the derived lines.
 * Two tables of member pointers decide which amounts are summed, and the JSON rows and the label
 * list are read from the same tables. The form entry wraps that path for requests by employer and
 * quarter.
 */
#include "returns/federal/consolidated941.h"

#include "core/dates.h"
#include "core/programvalues.h"
#include "returns/common/preparerid.h"

namespace ovaft::federal {

using F = Form941;

namespace {

// The lines added up from every contributing copy (11e included: it is part of 11g).
const std::vector<Money F::*>& summedAmounts() {
    // line1 is handled as a count, so consolidate941 adds it by itself. A member left out here is
    // missing from the contributor rows of the JSON as well as from the total.
    static const std::vector<Money F::*> m = {
        &F::line2,   &F::line3,   &F::line5a1, &F::line5b1, &F::line5c1, &F::line5a2, &F::line5b2, &F::line5c2,
        &F::line5e,  &F::line5f,  &F::line5d1, &F::line5d2, &F::line11f, &F::line7,   &F::line8,   &F::line9,
        &F::adjustments, &F::line10, &F::line11d, &F::line12, &F::hiddenLine11, &F::line11a, &F::line11b,
        &F::line11c, &F::line11g, &F::line13a, &F::line14, &F::line15, &F::month1, &F::month2, &F::month3,
        &F::monthTotal, &F::line11e};
    return m;
}

struct Unstored {
    const char* label;
    Money F::*member;
};
// Kept apart from summedAmounts because these sums are taken again even when a saved copy supplies
// the other lines.
const std::vector<Unstored>& unstored() {
    static const std::vector<Unstored> u = {
        {"5ai_1", &F::line5ai1}, {"5ai_2", &F::line5ai2}, {"5aii_1", &F::line5aii1}, {"5aii_2", &F::line5aii2},
        {"13b", &F::line13b},    {"13c", &F::line13c},    {"13d", &F::line13d},      {"13e", &F::line13e},
        {"13f", &F::line13f},    {"13g", &F::line13g},    {"13h", &F::line13h},      {"13i", &F::line13i},
        {"19", &F::line19},      {"20", &F::line20},      {"21", &F::line21},        {"22", &F::line22},
        {"23", &F::line23},      {"24", &F::line24},      {"25", &F::line25}};
    return u;
}

}  // namespace

const QStringList& unstoredConsolidatedLabels() {
    static const QStringList l = [] {
        QStringList out;
        for (const Unstored& u : unstored()) out << QString::fromLatin1(u.label);
        return out;
    }();
    return l;
}

Consolidation consolidate941(data::Database& db, const QString& tid, const QDate& quarterEnd) {
    Consolidation c;
    for (const data::Row& r :
         db.select(QStringLiteral("SELECT RNO, N1, TID, TPYR, ADDR1, STR, CITY, ST_STATE, ZIP, ZIP4, STFILE_1 FROM ER "
                                  "WHERE TPYR = 'R';"),
                   {}, QStringLiteral("ER"), QStringLiteral("Reading the employers"))) {
        // Compared here with both sides trimmed, so padding in the stored TID does not hide a
        // match.
        if (r.text(QStringLiteral("TID")).trimmed() != tid.trimmed()) continue;
        const int key = static_cast<int>(r.integer(QStringLiteral("RNO")));
        auto copy = loadForm941(db, CopyTable::F941, key, quarterEnd);
        if (!copy) continue;
        c.contributions.push_back({key, r.text(QStringLiteral("STFILE_1")).trimmed(), *copy});
        c.total.line1 += copy->line1;
        for (Money F::*m : summedAmounts()) c.total.*m += (*copy).*m;
    }
    // Must follow the loop, since it reads the finished contributions. Passing c together with its
    // own total is harmless: the function reads c.contributions and writes the form.
    applyUnstoredSums(c.total, c);
    return c;
}

void applyUnstoredSums(Form941& form, const Consolidation& c) {
    for (const Unstored& u : unstored()) {
        Money sum;
        for (const Contribution& k : c.contributions) sum += k.form.*(u.member);
        form.*(u.member) = sum;
    }
}

OpenedC941 openConsolidated941(data::Database& db, int employer, const QString& depositState,
                               const QDate& quarterEnd, bool storeNew) {
    OpenedC941 out;
    const returns::ReturnOpening opening = openForm941Heading(db, employer, quarterEnd);
    if (!opening.refusal.empty()) {
        out.refusal = opening.refusal;
        return out;
    }
    out.context.employer = opening.employer;
    out.context.period = opening.period;
    out.context.employeeType = out.context.employer.type;
    // Without a deposit state the first two characters of the employer's taxing state stand in;
    // the form entry below relies on this.
    out.context.depositState =
        depositState.trimmed().isEmpty() ? out.context.employer.taxingState.left(2) : depositState.trimmed();
    // Needed for a saved copy too: it supplies the unstored lines and the contributor rows of the
    // JSON.
    out.consolidation = consolidate941(db, out.context.employer.tid, quarterEnd);
    if (auto saved = loadForm941(db, CopyTable::C941, employer, quarterEnd)) {
        // The stored lines are kept as saved, even if a contributing copy has changed since; the
        // unstored ones follow the current copies.
        out.form = *saved;
        applyUnstoredSums(out.form, out.consolidation);
        out.state = returns::CopyState::Working;
    } else {
        out.form = out.consolidation.total;
        out.form.line16State = out.context.depositState;
        loadPrepValuesIfNone(db);
        fillPreparerFields(out.form, out.context.employer);
        setReturnBoxes(out.form);
        out.state = returns::CopyState::New;
    }
    // Runs for saved and new forms alike, and before the box choice, which reads line12.
    deriveForm941(out.form, editionOf(opening.period));
    if (out.state == returns::CopyState::New) {
        // Chosen for new copies alone, so a saved choice stands. 2,499.99 gives 'a', 2,500.00
        // gives 'b'.
        chooseDepositBox(out.form, out.form.line12 < Money::fromDollars(2500) ? 'a' : 'b');
        // Inserted last, so that the row holds the derived lines and the chosen box.
        if (storeNew) insertForm941(db, CopyTable::C941, employer, quarterEnd, out.form);
    }
    return out;
}

returns::JsonObject consolidated941Json(const OpenedC941& o) {
    returns::JsonObject json = form941Json(o.form);
    // Takes labels and order from form941Fields but keeps just the Money members that
    // summedAmounts also lists; labels starting with an underscore are skipped.
    auto row = [](const Form941& f) {
        returns::JsonObject r;
        r.count(QStringLiteral("1"), f.line1);
        for (const Form941Field& field : form941Fields()) {
            auto m = std::get_if<Money F::*>(&field.member);
            if (!m || field.label.startsWith(u'_')) continue;
            for (Money F::*s : summedAmounts())
                if (s == *m) r.amount(field.label, f.**m);
        }
        return r;
    };
    std::vector<returns::JsonObject> rows;
    for (const Contribution& c : o.consolidation.contributions) {
        returns::JsonObject r;
        r.count(QStringLiteral("employer"), c.employer).text(QStringLiteral("state"), c.state);
        r.object(QStringLiteral("lines"), row(c.form));
        rows.push_back(r);
    }
    // The closing row carries a name in place of employer and state.
    returns::JsonObject total;
    total.text(QStringLiteral("name"), QStringLiteral("TOTAL")).object(QStringLiteral("lines"), row(o.consolidation.total));
    rows.push_back(total);
    json.array(QStringLiteral("contributors"), rows);
    return json;
}

returns::FormEntry consolidated941Entry() {
    returns::FormEntry e;
    e.name = QStringLiteral("c941");
    e.build = [](data::Database& db, const returns::FormRequest& r) {
        returns::FormResult out;
        const auto end = returns::requestQuarterEnd(r, out);
        if (!end) return out;
        const OpenedC941 o = openConsolidated941(db, r.employer, QString(), *end, r.save);
        if (!o.refusal.empty()) {
            // One text fits the result, so the last refusal is the one passed on.
            out.refusal = o.refusal.back().text;
            return out;
        }
        out.json = consolidated941Json(o);
        if (r.wantPages) out.document = composeForm941(o.form, o.context, true);
        return out;
    };
    e.batchEmployers = [](data::Database& db, const QString&) {
        // One employer per EIN, the lowest RNO, and just those EINs that have at least two regular
        // records.
        return returns::employerKeys(db, QStringLiteral("SELECT min(RNO) AS RNO FROM ER WHERE TPYR = 'R' GROUP BY "
                                                        "TID HAVING count(*) > 1 ORDER BY min(RNO)"));
    };
    return e;
}

}  // namespace ovaft::federal
