/*
 * Exercises the pay record functions end to end against a database opened new for each test:
 * entering, inserting, computing, saving, deleting, re-totalling and bulk reading. Tests add an
 * employee row, enter pay by date, then read the stored records back and compare their pay period,
 * quarter-to-date and year-to-date amounts with figures worked out by hand. Much of the checking
 * concerns order in time, since a record's totals build on the records before it and a change to
 * an early record has to run on through the later ones. Other tests force a failure part way and
 * check that the stored records are as they were before.
 */
#include "payroll/payrecords.h"

#include "core/dates.h"
#include "testengine.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ovaft;
using namespace ovaft::payroll;
using data::Database;
using data::RowValues;

namespace {

// Turns a decimal literal such as "3000.00" into Money. The parse result is dereferenced without a
// check, so the text has to be a well-formed amount.
Money m(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

// Gives each test its own directory, database and connection, so employee numbers can be reused
// from test to test. The helpers add an employee, enter pay and read a record back.
class PayRecordsTest : public ::testing::Test {
protected:
    // The order matters: the database is created inside the directory and the connection comes
    // from the database. The ASSERT stops the setup if no temporary directory could be made.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        testDb.emplace(dir.path());
        db.emplace(testDb->open());
    }

    // An employee with social security (limit `sstLimit`), Medicare and FUTA.
    void addEmployee(int eeno, const char* sstLimit = "142800.00", const char* fitFlag = "Y",
                     const char* state = "NY") {
        RowValues v(data::table(QStringLiteral("EE")));
        v.set("EENO", eeno).set("ERNO", 1).set("LN", "Doe").set("FN", "Jane").set("SSN", "123456789");
        v.set("TAXST", state).set("TPYR", "R");
        v.set("FIT_FLG", fitFlag).set("FIT_WHFLG", "Y").set("TIPS_FLAG", "N");
        // With the rate of 0.062, wages of 3,000.00 give 186.00 of withholding as long as the
        // year's wages stay under `sstLimit`. Tests pass a low limit to reach it within a few
        // records.
        v.set("SST_FLG", "Y").set("SST_WHFLG", "Y").set("SST_PCT", *Rate::parse("0.062")).set("SST_UPL", m(sstLimit));
        v.set("MED_FLG", "Y").set("MED_WHFLG", "Y").set("MED_PCT", *Rate::parse("0.0145"));
        // FUTA wages are counted up to 7,000.00 but the withholding flag is N, so tests look only
        // at the FUTA wages.
        v.set("FUT_FLG", "Y").set("FUT_WHFLG", "N").set("FUT_UPL", m("7000.00"));
        // The remaining taxes are switched off explicitly, which leaves the three above and
        // federal tax as the ones in play.
        for (const char* x : {"SIT", "SDI", "SUI", "SX1", "LO1", "LO2"}) {
            v.set(QString::fromLatin1(x) + "_FLG", "N").set(QString::fromLatin1(x) + "_WHFLG", "N");
        }
        db->insert(v);
    }

    // Enters a record with default tax switches and no state argument, so the employee's own TAXST
    // applies. The outcome carries the limit flags and the number of later records re-totalled;
    // callers that only need the stored record ignore it.
    SaveOutcome pay(int eeno, const QDate& d, const char* wages, const char* dc = "0") {
        PayEntry e;
        e.taxableWages = m(wages);
        e.nonTaxableComp = m(dc);
        return enterPayRecord(*db, eeno, d, e, TaxSwitches());
    }

    // Uses EXPECT because an ASSERT can't be used in a function that returns a value. A missing
    // record is reported with its date and replaced by a default one, so the test runs on instead
    // of dereferencing an empty optional.
    PayRecord record(int eeno, const QDate& d) {
        auto r = findPayRecord(*db, eeno, d);
        EXPECT_TRUE(r.has_value()) << formatShortDate(d).toStdString();
        return r.value_or(PayRecord());
    }

    // Members are destroyed in reverse order, so the connection closes before the test database
    // goes, and the directory is removed last. Keep this order when adding members.
    QTemporaryDir dir;
    std::optional<ovaft::testing::TestDatabase> testDb;
    std::optional<Database> db;
};

}  // namespace

// One employee paid 3,000.00 every Friday of 2021 (53 pay dates) and of the
// first quarter of 2022 (12), checked against plain arithmetic.
TEST_F(PayRecordsTest, AYearOfWeeklyPayAgainstPlainArithmetic) {
    addEmployee(7);
    std::vector<QDate> fridays;
    // 2021-01-01 is itself a Friday, so steps of seven days stay on Fridays up to 2022-03-25.
    for (QDate d(2021, 1, 1); d <= QDate(2022, 3, 25); d = d.addDays(7)) fridays.push_back(d);
    ASSERT_EQ(fridays.size(), 65u);
    for (const QDate& d : fridays) pay(7, d, "3000.00");

    const std::vector<PayRecord> recs = payRecordsOf(*db, 7);
    ASSERT_EQ(recs.size(), 65u);
    // The expected figures are kept in whole cents with integer arithmetic, apart from Money and
    // Rate, so an error in those types can't cancel itself out here.
    long long ytdSsCents = 0, ytdMcCents = 0, qtdSsCents = 0, ssWithheld2021 = 0, mcWithheldCents = 0;
    int year = 2021, quarter = 1, count2021 = 0;
    for (const PayRecord& rec : recs) {
        SCOPED_TRACE(formatShortDate(rec.payDate).toStdString());
        const int q = (rec.payDate.month() - 1) / 3 + 1;
        // The year-to-date figures start again at the first pay date of 2022. The quarter figure
        // is reset separately below, which also covers the new year because the quarter goes from
        // 4 to 1.
        if (rec.payDate.year() != year) {
            year = rec.payDate.year();
            ytdSsCents = ytdMcCents = mcWithheldCents = 0;
        }
        if (q != quarter) {
            quarter = q;
            qtdSsCents = 0;
        }
        // The 2021 limit equals the one stored with the employee. By 2022-03-25 only 36,000.00 has
        // been paid in the new year, so the 2022 limit isn't reached.
        const long long limitCents = year == 2021 ? 14280000 : 14700000;
        // Taxes only what is left under the limit. After 47 pay dates 141,000.00 is used, so the
        // 48th is taxed on 1,800.00 and the later ones of 2021 on 0.
        const long long ssCents = std::min<long long>(300000, limitCents - ytdSsCents);
        ytdSsCents += ssCents;
        qtdSsCents += ssCents;
        ytdMcCents += 300000;
        // Medicare has no wage limit here, so each record adds 1.45% of 3,000.00, which is 43.50.
        mcWithheldCents += 4350;
        // 0.062 of whole cents: exact to a tenth of a cent, then rounded half away.
        const long long ssWhTenths = ssCents * 62 / 100;
        // Adding 5 tenths before dividing rounds half up, which equals half away from zero for
        // amounts that aren't negative. For 1,800.00 this gives 111,600 tenths and so 11,160
        // cents, or 111.60.
        const long long ssWhCents = (ssWhTenths + 5) / 10;
        if (year == 2021) {
            ssWithheld2021 += ssWhCents;
            ++count2021;
        }
        EXPECT_EQ(rec.pp.ss.cents(), ssCents);
        EXPECT_EQ(rec.pp.sswh.cents(), ssWhCents);
        EXPECT_EQ(rec.ytd.ss.cents(), ytdSsCents);
        EXPECT_EQ(rec.qtd.ss.cents(), qtdSsCents);
        EXPECT_EQ(rec.pp.mc, m("3000.00"));
        EXPECT_EQ(rec.ytd.mc.cents(), ytdMcCents);
        EXPECT_EQ(rec.ytd.mcwh.cents(), mcWithheldCents);
        EXPECT_EQ(rec.quarter, QString::number(q));
        EXPECT_EQ(rec.year, QString::number(year));
    }
    EXPECT_EQ(count2021, 53);
    // 47 full records at 186.00 make 8,742.00, and the cut-down 48th adds 111.60.
    EXPECT_EQ(ssWithheld2021, 885360);  // 8,853.60

    const PayRecord dec31 = record(7, QDate(2021, 12, 31));
    EXPECT_EQ(dec31.ytd.ss, m("142800.00"));
    EXPECT_EQ(dec31.ytd.sswh, m("8853.60"));
    EXPECT_EQ(dec31.ytd.mc, m("159000.00"));
    // FUTA wages stop at 7,000.00, which the third pay date of the year already reaches.
    EXPECT_EQ(dec31.ytd.futa, m("7000.00"));
    // The first pay date of 2022 has to start from nothing: its totals equal its own wages, with
    // no trace of the 2021 totals or of the limits reached then.
    const PayRecord jan7 = record(7, QDate(2022, 1, 7));
    EXPECT_EQ(jan7.ytd.ss, m("3000.00"));
    EXPECT_EQ(jan7.qtd.ss, m("3000.00"));
    EXPECT_EQ(jan7.ytd.mc, m("3000.00"));
    EXPECT_EQ(jan7.ytd.futa, m("3000.00"));
    EXPECT_EQ(record(7, QDate(2021, 11, 26)).pp.ss, m("1800.00"));  // the 48th pay date reaches the limit
}

// The limit is reached in the middle of a quarter; the next quarter starts
// its QTD at 0 and taxes nothing more for the year.
TEST_F(PayRecordsTest, LimitReachedMidQuarterThenNextQuarter) {
    addEmployee(1, "10000.00");
    EXPECT_FALSE(pay(1, QDate(2021, 3, 5), "4000.00").limits.sst);
    EXPECT_FALSE(pay(1, QDate(2021, 3, 12), "4000.00").limits.sst);
    // 8,000.00 is already used, so only 2,000.00 of these wages fits under the limit of 10,000.00.
    // The flag stays set for the April record, which has nothing left to tax.
    EXPECT_TRUE(pay(1, QDate(2021, 3, 19), "4000.00").limits.sst);
    EXPECT_TRUE(pay(1, QDate(2021, 4, 2), "4000.00").limits.sst);

    const PayRecord mar19 = record(1, QDate(2021, 3, 19));
    EXPECT_EQ(mar19.pp.ss, m("2000.00"));
    EXPECT_EQ(mar19.pp.sswh, m("124.00"));
    EXPECT_EQ(mar19.qtd.ss, m("10000.00"));
    const PayRecord apr2 = record(1, QDate(2021, 4, 2));
    EXPECT_EQ(apr2.pp.ss, m("0"));
    EXPECT_EQ(apr2.pp.sswh, m("0"));
    EXPECT_EQ(apr2.qtd.ss, m("0"));
    EXPECT_EQ(apr2.ytd.ss, m("10000.00"));
    // Medicare wages aren't limited, so April counts in full while the social security wages of
    // the same record are 0.
    EXPECT_EQ(apr2.qtd.mc, m("4000.00"));
    EXPECT_EQ(apr2.ytd.mc, m("16000.00"));
}

// An earlier record entered afterwards pushes a later one over the limit:
// the later one is limited again and re-totalled; its withholding stays.
TEST_F(PayRecordsTest, InsertedEarlierRecordPushesALaterOneOverTheLimit) {
    addEmployee(1, "10000.00");
    pay(1, QDate(2021, 1, 8), "4000.00");
    pay(1, QDate(2021, 1, 22), "4000.00");
    pay(1, QDate(2021, 4, 2), "1000.00");
    ASSERT_EQ(record(1, QDate(2021, 1, 22)).pp.ss, m("4000.00"));

    const SaveOutcome out = pay(1, QDate(2021, 1, 15), "4000.00");
    // The two re-totalled records are those of January 22 and April 2. The one of January 8 lies
    // before the insertion and isn't touched.
    EXPECT_EQ(out.retotalled, 2);
    const PayRecord jan22 = record(1, QDate(2021, 1, 22));
    // January 8 and 15 now use 8,000.00 of the limit, which leaves 2,000.00 for January 22 and
    // nothing for April 2.
    EXPECT_EQ(jan22.pp.ss, m("2000.00"));
    EXPECT_EQ(jan22.ytd.ss, m("10000.00"));
    EXPECT_EQ(jan22.pp.sswh, m("248.00")) << "withholding is not recomputed";
    // Three records at 248.00 each. The withholding total still adds what was really withheld,
    // although the taxed wages of January 22 were halved.
    EXPECT_EQ(jan22.ytd.sswh, m("744.00"));
    EXPECT_EQ(jan22.ytd.mc, m("12000.00"));
    const PayRecord apr2 = record(1, QDate(2021, 4, 2));
    EXPECT_EQ(apr2.pp.ss, m("0"));
    EXPECT_EQ(apr2.qtd.ss, m("0"));
    EXPECT_EQ(apr2.ytd.ss, m("10000.00"));
    EXPECT_EQ(apr2.ytd.futa, m("7000.00"));

    // Deleting the inserted record gives the later ones their wages back.
    EXPECT_EQ(deletePayRecord(*db, 1, QDate(2021, 1, 15)), 2);
    EXPECT_FALSE(findPayRecord(*db, 1, QDate(2021, 1, 15)));
    // The full wages come back although the stored social security wages had been cut to 2,000.00
    // and 0, so re-totalling can't be working from those cut amounts alone. The year is then
    // 4,000.00 + 4,000.00 + 1,000.00, under the limit.
    EXPECT_EQ(record(1, QDate(2021, 1, 22)).pp.ss, m("4000.00"));
    EXPECT_EQ(record(1, QDate(2021, 4, 2)).pp.ss, m("1000.00"));
    EXPECT_EQ(record(1, QDate(2021, 4, 2)).ytd.ss, m("9000.00"));
    // Deleting a record that is no longer there is an error, not a silent count of 0.
    EXPECT_THROW(deletePayRecord(*db, 1, QDate(2021, 1, 15)), PayrollError);
}

// Without FIT_FLG, PP_FIT is 0: re-totalling keeps the stored wages of later
// records instead of wiping them.
TEST_F(PayRecordsTest, RetotallingKeepsWagesOfAnEmployeeWithoutFitFlag) {
    addEmployee(2, "142800.00", "N");
    pay(2, QDate(2021, 2, 5), "1000.00");
    pay(2, QDate(2021, 2, 12), "1000.00");
    // Confirms the starting point: with PP_FIT at 0, the later wages can't be recovered from that
    // column.
    ASSERT_EQ(record(2, QDate(2021, 2, 12)).pp.fit, m("0"));
    // Entering an earlier date is what triggers re-totalling of the two records already stored.
    pay(2, QDate(2021, 2, 1), "500.00");
    const PayRecord feb12 = record(2, QDate(2021, 2, 12));
    EXPECT_EQ(feb12.pp.ss, m("1000.00"));
    EXPECT_EQ(feb12.pp.futa, m("1000.00"));
    EXPECT_EQ(feb12.ytd.ss, m("2500.00"));
}

// Each record is re-limited with the QTRST row of its own taxing state.
TEST_F(PayRecordsTest, EachRecordUsesTheStateSwitchesOfItsOwnState) {
    // Makes the two states differ: with this switch at Y, non-taxable compensation counts towards
    // social security wages in NJ.
    db->exec(QStringLiteral("UPDATE QTRST SET TDC_FIC = 'Y' WHERE ST_STATE = 'NJ'"));
    addEmployee(3);
    pay(3, QDate(2021, 2, 5), "1000.00", "100.00");  // NY: the compensation does not count
    PayEntry e;
    e.taxableWages = m("1000.00");
    e.nonTaxableComp = m("100.00");
    // The state argument overrides the employee's own NY for this one record, so one employee
    // holds records of two states.
    enterPayRecord(*db, 3, QDate(2021, 2, 12), e, TaxSwitches(), QStringLiteral("NJ"));
    EXPECT_EQ(record(3, QDate(2021, 2, 5)).pp.ss, m("1000.00"));
    EXPECT_EQ(record(3, QDate(2021, 2, 12)).pp.ss, m("1100.00"));

    // A null date means re-total from the first record on. Had one state's switches been applied
    // to both records, either the 1,000.00 of NY or the 1,100.00 of NJ would change.
    EXPECT_EQ(retotalFollowing(*db, 3, QDate()), 2);
    EXPECT_EQ(record(3, QDate(2021, 2, 5)).pp.ss, m("1000.00"));
    const PayRecord feb12 = record(3, QDate(2021, 2, 12));
    EXPECT_EQ(feb12.pp.ss, m("1100.00"));
    EXPECT_EQ(feb12.ytd.ss, m("2100.00"));
    EXPECT_EQ(feb12.ytd.dc, m("200.00"));
}

// A total that would not fit refuses the whole change: the new record is not
// there and the later records keep their totals.
TEST_F(PayRecordsTest, ATotalTooLargeForALaterRecordUndoesTheWholeSave) {
    addEmployee(4);
    // Leaves the quarter's compensation just under the largest amount that fits: another 1,000.00
    // would bring QTD_DC to 10,000,000.00.
    pay(4, QDate(2021, 3, 5), "1000.00", "9999000.00");
    const PayRecord before = record(4, QDate(2021, 3, 5));
    try {
        pay(4, QDate(2021, 3, 1), "1000.00", "1000.00");
        // FAIL returns from the test, so the checks after the handler run only when the exception
        // was thrown.
        FAIL() << "the save went through";
    } catch (const AmountTooLarge& e) {
        EXPECT_EQ(e.column(), "QTD_DC");
        // The exception names the later record whose total overflowed, not the record being
        // entered on March 1.
        EXPECT_EQ(e.payDate(), QDate(2021, 3, 5));
    }
    EXPECT_FALSE(findPayRecord(*db, 4, QDate(2021, 3, 1)));
    const PayRecord after = record(4, QDate(2021, 3, 5));
    EXPECT_EQ(after.ytd, before.ytd);
    EXPECT_EQ(after.qtd, before.qtd);
}

// An import holds one transaction over many records; nothing lands until it commits.
TEST_F(PayRecordsTest, CallerTransactionWrapsManyRecords) {
    addEmployee(5);
    {
        data::Transaction tx = db->transaction();
        PayEntry e;
        e.taxableWages = m("100.00");
        // Passing the transaction makes the call join it rather than commit by itself, so both
        // records stand or fall together.
        enterPayRecord(*db, 5, QDate(2021, 1, 8), e, TaxSwitches(), {}, &tx);
        enterPayRecord(*db, 5, QDate(2021, 1, 15), e, TaxSwitches(), {}, &tx);
        // A read over the same connection sees the uncommitted records, and the second one has
        // already built on the first.
        EXPECT_EQ(record(5, QDate(2021, 1, 15)).ytd.ss, m("200.00"));
    }  // abandoned: rolled back
    EXPECT_TRUE(payRecordsOf(*db, 5).empty());
    {
        data::Transaction tx = db->transaction();
        PayEntry e;
        e.taxableWages = m("100.00");
        enterPayRecord(*db, 5, QDate(2021, 1, 8), e, TaxSwitches(), {}, &tx);
        enterPayRecord(*db, 5, QDate(2021, 1, 15), e, TaxSwitches(), {}, &tx);
        // Without this call the end of the block would roll both records back, as in the block
        // above.
        tx.commit();
    }
    EXPECT_EQ(payRecordsOf(*db, 5).size(), 2u);
}

// What the pay window does: insert on an accepted date, compute on leaving
// the wages, save; a second record of the same date is refused.
TEST_F(PayRecordsTest, WindowFlowInsertComputeSave) {
    addEmployee(6, "142800.00", "Y", "NJ");
    pay(6, QDate(2021, 5, 7), "2000.00");
    const auto ee = findEmployeeRow(*db, 6);
    ASSERT_TRUE(ee);

    // The row is stored before any wages are known. Only its identity, quarter and carried totals
    // are filled in at this point.
    PayRecord rec = insertNewPayRecord(*db, *ee, QDate(2021, 5, 14), QStringLiteral("NJ"));
    EXPECT_EQ(rec.quarter, "2");
    EXPECT_EQ(rec.ytd.ss, m("2000.00")) << "a new record carries the prior totals";
    EXPECT_EQ(rec.ln, "Doe");
    EXPECT_THROW(insertNewPayRecord(*db, *ee, QDate(2021, 5, 14), QStringLiteral("NJ")), PayrollError);

    const PayContext ctx = loadPayContext(*db, 6, rec.taxState, TaxSwitches());
    // The new row is already in the table, yet the search has to return the record of May 7, the
    // last one before the given date.
    const auto previous = previousPayRecord(*db, 6, rec.payDate);
    ASSERT_TRUE(previous);
    PayEntry e;
    e.taxableWages = m("1500.00");
    e.federalWithheld = m("150.00");
    e.weeks = 1000;
    // Computing takes the earlier totals from the previous record. The last argument points into
    // the optional, so `previous` has to stay alive during the call.
    const PayComputation c = computePayRecord(ctx, e, rec, &*previous);
    EXPECT_EQ(c.prior.ytd.ss, m("2000.00"));
    const SaveOutcome out = savePayRecord(*db, c.record);
    // May 14 is the latest record, so nothing after it needs new totals.
    EXPECT_EQ(out.retotalled, 0);

    const PayRecord saved = record(6, QDate(2021, 5, 14));
    EXPECT_EQ(saved.pp.fitwh, m("150.00"));
    // 1,500.00 at 0.062. The year's 3,500.00 below adds the 2,000.00 of May 7 once, although the
    // inserted row had already carried it.
    EXPECT_EQ(saved.pp.sswh, m("93.00"));
    EXPECT_EQ(saved.ytd.fit, m("3500.00"));
    EXPECT_EQ(saved.ppWeeks, 1000);
    EXPECT_EQ(saved.qtdWeeks, 1000);
    EXPECT_EQ(saved.taxState, "NJ");
}

// Amounts are stored as whole ten-thousandths and read as cents, and an empty FX1 total has to be
// told apart from a total of 0.
TEST_F(PayRecordsTest, StoredValuesAreReadAsCentsAndEmptySubSTotalsAreKept) {
    addEmployee(8);
    pay(8, QDate(2021, 1, 8), "100.00");
    db->exec(QStringLiteral("UPDATE PR SET PP_TIPS = 1234550, QTD_FX1 = NULL WHERE EENO = 8"));
    const PayRecord r = record(8, QDate(2021, 1, 8));
    // 1234550 stands for 123.4550, and the half cent is rounded up to 123.46.
    EXPECT_EQ(r.pp.tips, m("123.46"));
    EXPECT_TRUE(r.qtdFx1Empty);
    EXPECT_FALSE(r.ytdFx1Empty);
    // Written back, the empty total stays empty.
    db->update(payRecordValues(r), QStringLiteral("EENO = 8"));
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT QTD_FX1 FROM PR WHERE EENO = 8")).isNull());
}

// A stored record whose QTD_FX1 is empty gets the prior total unchanged when it
// is saved again; its YTD_FX1, not empty, adds the pay period's amount. Both
// ways of saving: computed from the stored row and saved, and entered at once.
TEST_F(PayRecordsTest, EmptySubSTotalOfAStoredRecordCarriesThePriorTotalOnSave) {
    addEmployee(10);
    PayEntry e;
    e.taxableWages = m("100.00");
    // Only the first record has an amount in this field, so the later ones start with 10.00 purely
    // as a carried total.
    e.subS = m("10.00");
    enterPayRecord(*db, 10, QDate(2021, 1, 8), e, TaxSwitches());
    e.subS = m("0");
    enterPayRecord(*db, 10, QDate(2021, 1, 15), e, TaxSwitches());
    enterPayRecord(*db, 10, QDate(2021, 1, 22), e, TaxSwitches());
    // Empties the stored quarter total with direct SQL, which leaves the year total alone and
    // starts no re-totalling. Employee 10 is fixed in the statement.
    const auto emptyQtdOf = [this](const char* date) {
        db->exec(QStringLiteral("UPDATE PR SET QTD_FX1 = NULL WHERE EENO = 10 AND PDATE = '%1'")
                     .arg(QLatin1String(date)));
    };

    emptyQtdOf("2021-01-15");
    const PayRecord stored = record(10, QDate(2021, 1, 15));
    ASSERT_TRUE(stored.qtdFx1Empty);
    const PayContext ctx = loadPayContext(*db, 10, stored.taxState, TaxSwitches());
    const auto previous = previousPayRecord(*db, 10, stored.payDate);
    e.subS = m("5.00");
    const PayComputation c = computePayRecord(ctx, e, stored, &*previous);
    // The total stays at the prior 10.00 and the 5.00 isn't added because the stored total was
    // empty. Otherwise it would be 15.00, as the year total is.
    EXPECT_EQ(c.record.qtd.fx1, m("10.00"));
    savePayRecord(*db, c.record);
    PayRecord saved = record(10, QDate(2021, 1, 15));
    EXPECT_EQ(saved.qtd.fx1, m("10.00"));
    EXPECT_EQ(saved.ytd.fx1, m("15.00"));
    // Saving writes a real amount, so the special treatment ends with this save. A further save
    // would add the pay period's amount as usual.
    EXPECT_FALSE(saved.qtdFx1Empty);
    // The later record was re-totalled from the carried 10.00 plus its own 0.
    EXPECT_EQ(record(10, QDate(2021, 1, 22)).qtd.fx1, m("10.00"));

    emptyQtdOf("2021-01-22");
    // The second way of saving: entering over a stored date has to notice the empty total by
    // itself. The quarter stays at 10.00 while the year goes from 15.00 to 20.00.
    enterPayRecord(*db, 10, QDate(2021, 1, 22), e, TaxSwitches());
    saved = record(10, QDate(2021, 1, 22));
    EXPECT_EQ(saved.qtd.fx1, m("10.00"));
    EXPECT_EQ(saved.ytd.fx1, m("20.00"));
}

// Refused entries report a text for the user and store nothing. The accepted dates run to the end
// of the first quarter of the following year, both ends included in the message.
TEST_F(PayRecordsTest, RefusesUnknownEmployeesAndDatesOutsideTheYear) {
    addEmployee(9);
    // Each case has a single reason to fail: the first two use an existing employee with a date
    // one day outside the range, the third a valid date with an unknown employee.
    const struct {
        int eeno;
        QDate date;
        const char* message;
    } cases[] = {
        {9, QDate(2020, 12, 31), "Date must be in range from 01/01/21 to 03/31/22"},
        {9, QDate(2022, 4, 1), "Date must be in range from 01/01/21 to 03/31/22"},
        {42, QDate(2021, 6, 1), "Employee 0042 not found"},
    };
    for (const auto& c : cases) {
        try {
            enterPayRecord(*db, c.eeno, c.date, PayEntry(), TaxSwitches());
            // ADD_FAILURE records the miss and goes on, so the remaining cases are still tried.
            ADD_FAILURE() << c.message;
        } catch (const PayrollError& e) {
            EXPECT_EQ(e.userText(), c.message);
        }
    }
    EXPECT_TRUE(payRecordsOf(*db, 9).empty());
    // The last date of the range is accepted even with an empty entry, and is filed under quarter
    // 1 of 2022.
    const SaveOutcome last = enterPayRecord(*db, 9, QDate(2022, 3, 31), PayEntry(), TaxSwitches());
    EXPECT_EQ(last.saved.quarter, "1");
    EXPECT_EQ(last.saved.year, "2022");
}

// A switch is on only for an exact capital Y in the employer row. The lower-case y and the blank
// are there to show that neither counts.
TEST_F(PayRecordsTest, EmployerTaxSwitchesAreTheRemitFlagsThatAreY) {
    RowValues er(data::table(QStringLiteral("ER")));
    er.set("RNO", 3).set("N1", "Acme").set("ER_SDI_FLG", "N").set("ER_SUI_FLG", "Y").set("ER_SX1_FLG", "y");
    er.set("ER_LO1_FLG", "Y").set("ER_LO2_FLG", " ");
    db->insert(er);
    const TaxSwitches s = loadEmployerTaxSwitches(*db, 3);
    EXPECT_FALSE(s.sdi);
    EXPECT_TRUE(s.sui);
    EXPECT_FALSE(s.sx1);
    EXPECT_TRUE(s.lo1);
    EXPECT_FALSE(s.lo2);
    EXPECT_THROW(loadEmployerTaxSwitches(*db, 4), PayrollError);

    // Texts follow another convention than the flags: "1" switches on, while "Y", "0" and an empty
    // text leave the switch off.
    const TaxSwitches t = TaxSwitches::fromTexts("1", "0", "Y", "1", "");
    EXPECT_TRUE(t.sdi);
    EXPECT_FALSE(t.sui);
    EXPECT_FALSE(t.sx1);
    EXPECT_TRUE(t.lo1);
    EXPECT_FALSE(t.lo2);
}

// Re-totalling writes every later record in one statement run record by
// record; a record that cannot be written undoes the ones before it.
TEST_F(PayRecordsTest, ARetotalStoppedAtALaterRecordChangesNone) {
    addEmployee(4);
    for (QDate d(2021, 1, 1); d <= QDate(2021, 3, 26); d = d.addDays(7)) pay(4, d, "1000.00");
    const std::vector<PayRecord> before = payRecordsOf(*db, 4);
    // Raises the first record's wages to 2,000.00 behind the totals' back, so that re-totalling
    // would change the year total of all 13 records.
    db->exec("UPDATE PR SET PP_FIT = 20000000 WHERE EENO = 4 AND PDATE = '2021-01-01'");
    // Makes the tenth record refuse its update, so nine records come before the failure and would
    // show the new totals if they weren't undone.
    testDb->failUpdates("PR", "NEW.PDATE = '2021-03-05'", "stopped here");
    try {
        retotalFollowing(*db, 4, QDate());
        FAIL() << "the re-totalling went past a record it could not write";
    } catch (const data::DbError& e) {
        EXPECT_TRUE(e.detail().contains("stopped here")) << e.detail().toStdString();
    }
    const std::vector<PayRecord> after = payRecordsOf(*db, 4);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].ytd.ss, before[i].ytd.ss) << i;

    testDb->allowUpdates("PR");
    // The same call succeeds once updates are allowed, which shows that the failed attempt left
    // nothing in the way. The year is then 2,000.00 plus twelve times 1,000.00.
    EXPECT_EQ(retotalFollowing(*db, 4, QDate()), 13);
    EXPECT_EQ(record(4, QDate(2021, 3, 26)).ytd.ss, m("14000.00"));
}

// The returns read records through the bulk path; they see what the row path sees.
TEST_F(PayRecordsTest, BulkReadRecordsEqualTheRowPath) {
    addEmployee(5, "142800.00", "Y", "NJ");
    PayEntry e;
    e.taxableWages = m("1234.56");
    e.weeks = 1500;
    // Seven weekly records that cross from the first quarter into the second, so the quarter
    // totals restart within the data compared.
    for (QDate d(2021, 3, 5); d <= QDate(2021, 4, 16); d = d.addDays(7)) enterPayRecord(*db, 5, d, e, TaxSwitches());
    db->exec("UPDATE PR SET QTD_FX1 = NULL WHERE PDATE = '2021-03-12'");
    const std::vector<PayRecord> rows = payRecordsOf(*db, 5);

    data::Bulk bulk(*db);
    data::PayRecordQuery q;
    // Matches the ERNO of 1 that addEmployee stores.
    q.employers = {1};
    std::vector<PayRecord> bulkRows;
    std::optional<PayRecordMapping> mapping;
    bulk.readPayRecords(q, [&](const data::BulkRow& r) {
        // The mapping is built from the shape of the first row and reused for the rest, since the
        // shape isn't known until a row arrives.
        if (!mapping) mapping.emplace(r.shape());
        bulkRows.push_back(mapping->read(r));
    });
    // An ASSERT, because the loop indexes both vectors with the same position. Records are
    // compared pairwise, so both paths also have to return them in the same order.
    ASSERT_EQ(bulkRows.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bulkRows[i].payDate, rows[i].payDate);
        EXPECT_EQ(bulkRows[i].ssn, rows[i].ssn);
        EXPECT_EQ(bulkRows[i].quarter, rows[i].quarter);
        EXPECT_EQ(bulkRows[i].ppWeeks, rows[i].ppWeeks);
        EXPECT_EQ(bulkRows[i].qtdWeeks, rows[i].qtdWeeks);
        EXPECT_EQ(bulkRows[i].qtdFx1Empty, rows[i].qtdFx1Empty);
        // Goes through the table of amount fields by pointer to member, so a field added to that
        // table is compared without a change here.
        for (const AmountField& f : amountFields()) {
            EXPECT_EQ(bulkRows[i].pp.*f.member, rows[i].pp.*f.member) << f.suffix;
            EXPECT_EQ(bulkRows[i].qtd.*f.member, rows[i].qtd.*f.member) << f.suffix;
            EXPECT_EQ(bulkRows[i].ytd.*f.member, rows[i].ytd.*f.member) << f.suffix;
        }
    }
    // Proves that the empty total of March 12 really came through; the comparison above would also
    // hold if both paths had missed it.
    EXPECT_TRUE(bulkRows[1].qtdFx1Empty);
}
