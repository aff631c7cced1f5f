// A fresh delivered database with one employer, and helpers that add
// employees and pay records whose quarter and year totals run on as the pay
// window would carry them.
#pragma once

#include "core/programvalues.h"
#include "data/database.h"
#include "printing/document.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace ovaft::testing {

// The text must parse as an amount, since the result is dereferenced unchecked.
inline Money usd(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

// Callers override single fields with designated initializers, which must follow the declaration
// order, so moving a field here can break their calls.
struct EmployeeSpec {
    QString ln = QStringLiteral("DOE");
    QString fn = QStringLiteral("JANE");
    QString mn;
    QString ssn = QStringLiteral("123456789");
    bool subject = true;
    QString tpyr = QStringLiteral("R");
    // Left unset, this date and the next are stored as 1 January of year 1, not as null.
    QDate hired;
    QDate separated;
    QString seasonal = QStringLiteral("N");
};

class StateDbTest : public ::testing::Test {
protected:
    // The file must be created before it can be opened. A failed assertion here keeps the test
    // body from running, so tests may use db without checking it.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        fillProgramValues(values);
        path = dir.filePath(QStringLiteral("ROVUZEDI1.mdb"));
        data::createDeliveredDatabase(path);
        db.emplace(data::Database::open(path));
    }

    // Numbers count up from 1 within one test. The base goes into ER_SUI_UPL and the rate into
    // ER_SUI_PCT. The state fills both state columns, while the street, city and ZIP stay the same
    // for every employer.
    int addEmployer(const char* base = "9000", const char* rate = "0.027", const QString& state = QStringLiteral("TX")) {
        const int rno = ++lastRno;
        data::RowValues r(QStringLiteral("ER"));
        r.set(QStringLiteral("RNO"), rno)
            .set(QStringLiteral("N1"), QStringLiteral("LONE STAR SUPPLY"))
            .set(QStringLiteral("IDT"), QStringLiteral("1"))
            .set(QStringLiteral("TID"), QStringLiteral("741234567"))
            .set(QStringLiteral("TPYR"), QStringLiteral("R"))
            .set(QStringLiteral("STR"), QStringLiteral("100 MAIN ST"))
            .set(QStringLiteral("CITY"), QStringLiteral("AUSTIN"))
            .set(QStringLiteral("ST_STATE"), state)
            .set(QStringLiteral("STFILE_1"), state)
            .set(QStringLiteral("ZIP"), QStringLiteral("78701"))
            .set(QStringLiteral("ZIP4"), QStringLiteral("1234"))
            .set(QStringLiteral("STUIC_ID"), QStringLiteral("123456789"))
            .set(QStringLiteral("STITLE"), QStringLiteral("OWNER"))
            .set(QStringLiteral("CNAME"), QStringLiteral("PAT PAYER"))
            .set(QStringLiteral("CPHONE"), QStringLiteral("5125551234"))
            .set(QStringLiteral("COUNTY_CD"), QStringLiteral("453"))
            .set(QStringLiteral("TAX_AREA"), QStringLiteral("A1"))
            .set(QStringLiteral("SIC_CODE"), QStringLiteral("5000"))
            .set(QStringLiteral("ER_SUI_FLG"), QStringLiteral("Y"))
            .set(QStringLiteral("ER_SUI_PCT"), *Rate::parse(QString::fromLatin1(rate)))
            .set(QStringLiteral("ER_SUI_UPL"), usd(base));
        db->insert(r);
        return rno;
    }

    // Employee numbers run on across employers, so a number alone identifies an employee in pay().
    int addEmployee(int rno, const EmployeeSpec& s = {}) {
        const int eeno = ++lastEeno;
        data::RowValues r(QStringLiteral("EE"));
        r.set(QStringLiteral("EENO"), eeno)
            .set(QStringLiteral("ERNO"), rno)
            .set(QStringLiteral("TPYR"), s.tpyr)
            .set(QStringLiteral("LN"), s.ln)
            .set(QStringLiteral("FN"), s.fn)
            .set(QStringLiteral("MN"), s.mn)
            .set(QStringLiteral("SSN"), s.ssn)
            .set(QStringLiteral("SUI_FLG"), s.subject ? QStringLiteral("Y") : QStringLiteral("N"))
            .set(QStringLiteral("SEASONAL"), s.seasonal)
            .set(QStringLiteral("DOH"), s.hired.isValid() ? s.hired : QDate(1, 1, 1))
            .set(QStringLiteral("SEPDATE"), s.separated.isValid() ? s.separated : QDate(1, 1, 1));
        db->insert(r);
        return eeno;
    }

    // One pay record; the quarter and year totals follow from the employee's earlier records.
    void pay(int eeno, const QDate& date, const char* wages, const char* weeks = "0") {
        const Money w = usd(wages);
        // A first payment creates an entry with year 0, which the year check below then replaces.
        // The reference makes the additions last until the next call.
        Totals& t = totals[eeno];
        // May gives (5 - 1) / 3 + 1 = 2, November (11 - 1) / 3 + 1 = 4.
        const int quarter = (date.month() - 1) / 3 + 1;
        // A different year clears all totals, and a different quarter only the quarter's wages and
        // weeks. Add an employee's payments in date order: going back to an earlier quarter starts
        // its totals from zero again.
        if (t.year != date.year()) t = Totals{date.year(), quarter};
        if (t.quarter != quarter) {
            t.quarter = quarter;
            t.qtd = Money();
            t.weeks = 0;
        }
        t.qtd += w;
        t.ytd += w;
        // Weeks are kept in hundredths, so "12.5" adds 1250. The 0.5 rounds to the nearest
        // hundredth and suits only amounts that are not negative.
        t.weeks += static_cast<long long>(QString::fromLatin1(weeks).toDouble() * 100 + 0.5);
        // The record is built after the additions, so its totals include this payment: 5000 in
        // April and 5000 in May store a quarter total of 10000 in the second record.
        data::RowValues r(QStringLiteral("PR"));
        r.set(QStringLiteral("EENO"), eeno)
            .set(QStringLiteral("PDATE"), date)
            .set(QStringLiteral("QNO"), QString::number(quarter))
            .set(QStringLiteral("QYR"), QString::number(date.year()))
            .set(QStringLiteral("PP_SUI"), w)
            .set(QStringLiteral("QTD_SUI"), t.qtd)
            .set(QStringLiteral("YTD_SUI"), t.ytd)
            .set(QStringLiteral("QTD_NJWKS"), t.weeks);
        db->insert(r);
    }

    // Declared before db so that it is destroyed after it: the database closes before its
    // directory is removed.
    QTemporaryDir dir;
    ProgramValues values;
    QString path;
    std::optional<data::Database> db;
    int lastRno = 0;
    int lastEeno = 0;

private:
    // Running totals of one employee, kept in memory and not read back from the database.
    struct Totals {
        int year = 0;
        int quarter = 0;
        Money qtd, ytd;
        long long weeks = 0;
    };
    std::map<int, Totals> totals;
};

// A recorded document as text, one placed text a line, for golden files.
inline QString documentText(const printing::Document& doc) {
    QString out = QStringLiteral("title: ") + doc.title + u'\n';
    int n = 0;
    for (const printing::Page& p : doc.pages) {
        out += QStringLiteral("page %1 %2 %3 background=%4\n").arg(++n).arg(p.fontName).arg(p.fontSize).arg(p.background);
        for (const printing::PlacedText& t : p.texts) {
            // A single blank is left out, but a longer run of blanks is kept. Blank boxes
            // therefore don't show in golden files, and moving one goes unnoticed there.
            if (t.text.trimmed().isEmpty() && t.text.size() <= 1) continue;  // line advances
            // The brackets make leading and trailing blanks visible. The text is filled in last,
            // so a percent sign and digit within it can't be taken for a placeholder.
            out += QStringLiteral("%1 %2 %3 %4 [%5]\n")
                       .arg(t.xInch, 0, 'f', 4)
                       .arg(t.yInch, 0, 'f', 4)
                       .arg(t.align == printing::Align::Right ? QStringLiteral("R") : QStringLiteral("L"))
                       .arg(t.size)
                       .arg(t.text);
        }
    }
    return out;
}

// Compares with tests/.../golden/<name>.txt; OVAFT_UPDATE_GOLDEN=1 writes it instead.
inline void expectGolden(const printing::Document& doc, const QString& name) {
    const QString file = QStringLiteral(OVAFT_GOLDEN_DIR) + u'/' + name + QStringLiteral(".txt");
    const QString text = documentText(doc);
    // Only the presence of the variable counts, so even the value 0 writes the file. Nothing is
    // compared in that case.
    if (qEnvironmentVariableIsSet("OVAFT_UPDATE_GOLDEN")) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
        return;
    }
    QFile f(file);
    // A fatal assertion leaves only this function, and the calling test goes on with its next
    // statement.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "no golden file " << file.toStdString();
    EXPECT_EQ(text.toStdString(), QString::fromUtf8(f.readAll()).toStdString()) << name.toStdString();
}

}  // namespace ovaft::testing
