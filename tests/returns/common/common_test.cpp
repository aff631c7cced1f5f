/*
 * Exercises what the tax return forms share: report periods, liability arithmetic, the rules for
 * saved copies, payroll reads, preparer values, JSON output, page layout and the command runner.
 * Plain rules are called directly, while reads and commands go through CommonDb, which creates a
 * database file with two employers in a temporary folder. A test then adds the employees and pay
 * it needs. Amounts in that database are whole numbers of ten-thousandths of a dollar.
 */
#include "core/programvalues.h"
#include "data/database.h"
#include "returns/common/formcommand.h"
#include "returns/common/formjson.h"
#include "returns/common/formlayout.h"
#include "returns/common/payperiod.h"
#include "returns/common/preparerid.h"
#include "returns/common/returncopy.h"
#include "returns/common/returnperiod.h"
#include "returns/common/starterprep.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace ovaft;
using namespace ovaft::returns;

namespace {

// Meant for literals: the parse result is dereferenced without a check, so the text has to be an
// amount.
Money m(const char* t) { return *Money::parse(QString::fromLatin1(t)); }

class CommonDb : public ::testing::Test {
protected:
    // The order matters: the file has to exist before it can be opened, which is also why db is an
    // optional.
    void SetUp() override {
        fillProgramValues(programValues());
        path = dir.filePath("t.mdb");
        data::createDeliveredDatabase(path);
        db.emplace(data::Database::open(path));
        db->exec("INSERT INTO ER (RNO, N1, TPYR, TID) VALUES (1, 'ONE', 'R', '111111111')");
        db->exec("INSERT INTO ER (RNO, N1, TPYR, TID) VALUES (2, 'TWO', 'R', '222222222')");
    }
    void employee(int eeno, int erno, const char* ssn) {
        db->exec(QStringLiteral("INSERT INTO EE (EENO, ERNO, TPYR, LN, SSN) VALUES (%1, %2, 'R', 'X', '%3')")
                     .arg(eeno)
                     .arg(erno)
                     .arg(QString::fromLatin1(ssn)));
    }
    // fitwhCents is in cents, the column in ten-thousandths of a dollar: 5 cents are stored as
    // 500. qno and qyr are stored as given and not derived from date, so the caller keeps the
    // three in step.
    void pay(int eeno, const char* date, const char* qno, const char* qyr, long long fitwhCents) {
        // Each arg call fills the lowest numbered markers still left, so the calls have to follow
        // the order %1 to %5.
        db->exec(QStringLiteral("INSERT INTO PR (EENO, PDATE, QNO, QYR, PP_FITWH) VALUES (%1, '%2', '%3', '%4', %5)")
                     .arg(eeno)
                     .arg(QString::fromLatin1(date), QString::fromLatin1(qno), QString::fromLatin1(qyr))
                     .arg(fitwhCents * 100));
    }
    QTemporaryDir dir;
    QString path;
    // Declared after dir and so destroyed before it, which lets go of the file before the folder
    // is removed.
    std::optional<data::Database> db;
};

}  // namespace

TEST(ReportPeriod, QuarterAndYearOfEachQuarterEnd) {
    fillProgramValues(programValues());
    struct Case {
        const char* end;
        int quarter;
        const char* year;
        // Counts on where quarter starts again at 1: the first quarter of the next year is 5.
        int programQuarter;
    };
    // 03/31/22 tells the two numberings apart: quarter 1 of 2022, program quarter 5. 02/15/21
    // shows that a day inside a quarter will do, not just its end.
    for (const Case& c : {Case{"03/31/21", 1, "2021", 1}, Case{"06/30/21", 2, "2021", 2},
                          Case{"09/30/21", 3, "2021", 3}, Case{"12/31/21", 4, "2021", 4},
                          Case{"03/31/22", 1, "2022", 5}, Case{"02/15/21", 1, "2021", 1}}) {
        const auto p = reportPeriodOf(QString::fromLatin1(c.end));
        ASSERT_TRUE(p) << c.end;
        EXPECT_EQ(p->quarter, c.quarter) << c.end;
        EXPECT_EQ(p->year, c.year) << c.end;
        EXPECT_EQ(p->programQuarter(), c.programQuarter) << c.end;
    }
    // One day past program quarter 5 there is no period.
    EXPECT_FALSE(reportPeriodOf(QStringLiteral("04/01/22")));
    EXPECT_FALSE(reportPeriodOf(QStringLiteral("13/01/21")));
    // Months count from 1 within the quarter, so the first of quarter 3 is July. The other way
    // round, November (11) is the second month of its quarter.
    EXPECT_EQ(reportPeriodOf(QStringLiteral("09/30/21"))->month(1), 7);
    EXPECT_EQ(monthOfQuarter(11), 2);
}

// The arguments are the form, the employer's type and the type the form needs; equal types give no
// refusal. An empty type is refused too, with a blank where the name would stand.
TEST(ReportPeriod, TypeRefusalNamesTheType) {
    EXPECT_FALSE(employerTypeRefusal("941", "R", "R"));
    EXPECT_EQ(*employerTypeRefusal("941", "A", "R"),
              " Cancelled. Form 941 cannot be used. Type of Employer is Agricultural");
    EXPECT_EQ(*employerTypeRefusal("941", "H", "R"), " Cancelled. Form 941 cannot be used. Type of Employer is Household");
    EXPECT_EQ(*employerTypeRefusal("941", "", "R"), " Cancelled. Form 941 cannot be used. Type of Employer is  ");
    // The flag picks the grouping of the nine digits: 1 gives 2-7, and 0 gives 3-2-4.
    EXPECT_EQ(headingIdNumber("123456789", "1"), "12-3456789");
    EXPECT_EQ(headingIdNumber("123456789", "0"), "123-45-6789");
}

TEST(Liability, TermsRoundedEachBeforeAdding) {
    payroll::PayAmounts pp;
    pp.fitwh = m("100.00");
    pp.sswh = m("62.00");
    pp.ss = m("1000.00");
    pp.mcwh = m("14.50");
    pp.mc = m("1000.00");
    // 100.00 + 2 x 62.00 + 2 x 14.50. The employee's parts are taken as withheld, the employer's
    // from the wages: 1000.00 x 0.062 and 1000.00 x 0.0145.
    EXPECT_EQ(liabilityOf(pp), m("253.00"));
    // The employer's share equal to the withholding: 2 x PP_SSWH in all, never three times it.
    payroll::PayAmounts farm;
    farm.fitwh = m("50.00");
    farm.sswh = m("31.00");
    farm.ss = m("1000.00");  // not used for this share
    farm.mcwh = m("7.25");
    farm.mc = m("500.00");
    // 50.00 + 2 x 31.00 + 2 x 7.25. A share worked out from the ss wages would add 62.00 in place
    // of the second 31.00 and give 157.50.
    EXPECT_EQ(liabilityOf(farm, {EmployerShare::TwiceWithholding}), m("126.50"));

    // 0.0145 x 100.30 = 1.45435 and 0.062 x 100.30 = 6.2186: rounded 1.45 + 6.22,
    // truncated 1.45 + 6.21.
    payroll::PayAmounts half;
    half.ss = m("100.30");
    half.mc = m("100.30");
    EXPECT_EQ(liabilityOf(half), m("7.67"));
    EXPECT_EQ(liabilityOf(half, {EmployerShare::FromWages, ProductRule::Truncated}), m("7.66"));
    // 0.0045 is less than half a cent and gives 0.00. Rounding in two steps, by way of 0.005,
    // would give 0.01.
    EXPECT_EQ(productOf(m("0.50"), rateOf("0.009")), m("0.00"));
    EXPECT_EQ(productOf(m("0.56"), rateOf("0.009")), m("0.01"));  // 0.00504
}

TEST(CopyRules, ExitDesigneeAndLock) {
    // With the default rules a new copy is saved on exit whether changed or not, and a working
    // copy is asked about once it has changed.
    CopyRules asks;
    CopyRules silent;
    // Overrides even the saving of a new copy with changes.
    silent.exit = ExitRule::CloseWithoutAsking;
    EXPECT_EQ(exitAction(asks, CopyState::New, false), ExitAction::SaveAndClose);
    EXPECT_EQ(exitAction(asks, CopyState::New, true), ExitAction::SaveAndClose);
    EXPECT_EQ(exitAction(asks, CopyState::Working, false), ExitAction::Close);
    EXPECT_EQ(exitAction(asks, CopyState::Working, true), ExitAction::Ask);
    EXPECT_EQ(exitAction(silent, CopyState::New, true), ExitAction::Close);
    EXPECT_EQ(exitAnswer(MsgResult::Yes), ExitAnswer::Save);
    // Cancel counts as discarding the changes, not as staying in the form.
    EXPECT_EQ(exitAnswer(MsgResult::Cancel), ExitAnswer::Discard);

    const QString cap = QStringLiteral("Print Federal Form 941");
    // The default checks do not look at the phone number: the fifth case below passes with it
    // empty. These settings require one.
    DesigneeChecks withPhone{true, true, true};
    struct Case {
        DesigneeFields d;
        const char* text;  // nullptr: no problem
        DesigneeChecks checks;
    };
    // A designee that is not ticked passes with blank fields. Once ticked, five asterisks count as
    // a PIN not yet entered, which has a message different from that for a blank one, and ten
    // zeros count as no phone number.
    for (const Case& c : {Case{{false, "", "", ""}, nullptr, {}},
                          Case{{true, " ", "12345", ""}, "Name for Third Party Designee is blank", {}},
                          Case{{true, "PAT", "*****", ""}, "PIN not entered for Third Party Designee ", {}},
                          Case{{true, "PAT", "  ", ""}, "PIN for Third Party Designee cannot be blank", {}},
                          Case{{true, "PAT", "12345", ""}, nullptr, {}},
                          Case{{true, "PAT", "12345", "0000000000"}, "Phone number not entered for Third Party Designee ",
                               withPhone},
                          Case{{true, "PAT", "12345", "5125550100"}, nullptr, withPhone}}) {
        const auto p = designeeProblem(c.checks, cap, c.d);
        if (!c.text) {
            EXPECT_FALSE(p) << p->text.toStdString();
            continue;
        }
        ASSERT_TRUE(p) << c.text;
        EXPECT_EQ(p->text, c.text);
        EXPECT_EQ(p->caption, cap);
    }
    EXPECT_EQ(lockText(LockEncoding::Mark, true), "X");
    EXPECT_EQ(lockText(LockEncoding::Flag, false), "N");
    EXPECT_TRUE(isLockedText(LockEncoding::Mark, "X"));
    // Under Mark only the X means locked; a Y is not read as yes.
    EXPECT_FALSE(isLockedText(LockEncoding::Mark, "Y"));
    EXPECT_EQ(copyStatusText(CopyState::Working), "Working copy");
}

TEST_F(CommonDb, PeriodRecordsInOneReadByEmployeeAndDate) {
    employee(10, 1, "300000000");
    employee(11, 1, "100000000");
    employee(12, 2, "200000000");  // another employer
    // Added out of order, so the expected order can come only from the read: employee 10 by date,
    // then employee 11.
    pay(11, "2021-05-14", "2", "2021", 5);
    pay(10, "2021-04-02", "2", "2021", 1);
    pay(10, "2021-06-30", "2", "2021", 2);
    pay(10, "2021-03-26", "1", "2021", 3);  // another quarter
    pay(12, "2021-05-14", "2", "2021", 4);
    PeriodQuery q;
    q.employerKey = 1;
    q.year = "2021";
    q.quarter = "2";
    q.amounts = {"PP_FITWH"};
    // Three of the five rows qualify, since employer, year and quarter must all match.
    const auto recs = readPeriodRecords(*db, q);
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[0].employee, 10);
    EXPECT_EQ(recs[0].pp.fitwh, m("0.01"));
    EXPECT_EQ(recs[1].payDate, QDate(2021, 6, 30));
    EXPECT_EQ(recs[2].employee, 11);
    std::vector<std::pair<int, size_t>> runs;
    // Hands each employee's neighbouring records to the callback as a pointer and a length. This
    // relies on the read having sorted by employee.
    forEachEmployeeRun(recs, [&](int ee, const PeriodRecord*, size_t n) { runs.emplace_back(ee, n); });
    EXPECT_EQ(runs, (std::vector<std::pair<int, size_t>>{{10, 2}, {11, 1}}));

    // The employees come in SSN order.
    const auto ees = readReturnEmployees(*db, 1);
    ASSERT_EQ(ees.size(), 2u);
    // Employee 11 has the lower SSN and comes first, the reverse of the payroll read above. Code
    // that joins the two lists has to match by key, not by position.
    EXPECT_EQ(ees[0].key, 11);
    EXPECT_EQ(ees[0].qualified, "N");
    // An unknown column name is a programming error, so it throws instead of giving an empty
    // result.
    EXPECT_THROW(readPeriodRecords(*db, PeriodQuery{1, "2021", "2", {}, {"PP_NOPE"}}), std::logic_error);
}

TEST_F(CommonDb, ProgramPrepValuesAndTheBuiltInSample) {
    ProgramValues v;
    const auto row = readOrStartPrepId(*db, StarterRow::Designee, defaultStarterPrep());
    ASSERT_TRUE(row);
    loadProgramPrepValues(v, *row);
    // Values are held padded to the width of their field, so comparisons need padded or trimmed
    // text.
    EXPECT_EQ(v.designeeName.text(), padText("ALEX LEE MORROW", 20));
    EXPECT_EQ(v.preparerFirmName.text(), QString(40, u' '));  // an empty column becomes blanks
    EXPECT_EQ(v.preparerSelfEmployed.text(), "1");
    EXPECT_TRUE(isSampleDesignee(programDesignee(v)));
    // The started row has a blank firm name and so cannot match the sample preparer, which is
    // built below from a firm name and an EIN.
    EXPECT_FALSE(isSamplePreparer(programPreparer(v)));
    // The N turns into 0, and a different designee name is enough for the row to stop counting as
    // the sample.
    db->exec("UPDATE PrepID SET PPrepSelfYN = 'N', TPDesigneeName = 'PAT'");
    loadProgramPrepValues(v, *readPrepId(*db));
    EXPECT_EQ(v.preparerSelfEmployed.text(), "0");
    EXPECT_FALSE(isSampleDesignee(programDesignee(v)));
    PreparerInfo sample;
    sample.firmName = defaultStarterPrep().preparerFirmName;
    sample.ein = defaultStarterPrep().preparerEin;
    EXPECT_TRUE(isSamplePreparer(sample));
}

TEST(FormJson, MembersInOrderWithNestedLists) {
    JsonObject o;
    // Members keep the order in which they were added, so "2" stays ahead of "1". Amounts become
    // quoted text with two decimals, 1234.5 as "1234.50", while counts and checks stay bare.
    o.amount("2", m("1234.5")).count("1", 3).check("4", false).text("16_state", "T\"X");
    std::vector<JsonObject> rows(2);
    rows[0].count("rno", 1);
    rows[1].text("name", "TOTAL");
    o.array("rows", rows).object("totals", JsonObject().amount("q", m("-0.5")));
    EXPECT_EQ(o.toJson(false),
              R"({"2":"1234.50","1":3,"4":false,"16_state":"T\"X","rows":[{"rno":1},{"name":"TOTAL"}],)"
              R"("totals":{"q":"-0.50"}})");
    // raw returns the value as it stands in the JSON, quotes included.
    EXPECT_EQ(o.raw("2"), "\"1234.50\"");
    EXPECT_NE(o.toJson(true).indexOf("\n  \"1\": 3"), -1);
}

TEST(FormLayout, PlacesEachFormatAndRefusesAFieldWithoutValue) {
    // Distance of each digit's box from the x of its field.
    static constexpr std::array<double, 3> offsets{0.0, 0.5, 1.0};
    FormLayout layout;
    layout.digitOffsets = offsets;
    layout.fields = {{"2", 1, 6.65, 4.24, FieldFormat::Amount},
                     {"name", 1, 2.0, 1.41, FieldFormat::Text},
                     {"ein", 1, 2.0, 1.14, FieldFormat::Digits},
                     {"q1", 1, 5.93, 1.42, FieldFormat::Check},
                     {"st", 1, 3.0, 3.0, FieldFormat::RightText},
                     {"other", 2, 1.0, 1.0, FieldFormat::Text}};
    printing::PageComposer c;
    c.beginJob("t");
    c.beginPage();
    // Values are asked for by field label. The amount, the digits and the check get a fitting kind
    // of value; the rest get ACME.
    composeLayoutPage(c, layout, 1, [](const QString& l) {
        if (l == "2") return FieldValue::of(m("1234.56"));
        if (l == "ein") return FieldValue::of(QStringLiteral("12-3"));
        if (l == "q1") return FieldValue::ofCheck(true);
        return FieldValue::of(QStringLiteral("ACME"));
    });
    const printing::Document d = c.endJob();
    const printing::Page& p = d.pages[0];
    ASSERT_TRUE(p.at(6.65, 4.24));
    // No decimal point is printed: two blanks part dollars from cents, and the text is filled on
    // the left to 13 characters.
    EXPECT_EQ(p.at(6.65, 4.24)->text, "     1234  56");
    // The hyphen in 12-3 is dropped and takes no box, so the digits land at 2.0, 2.5 and 3.0.
    EXPECT_EQ(p.at(2.5, 1.14)->text, "2");
    EXPECT_EQ(p.at(3.0, 1.14)->text, "3");
    EXPECT_EQ(p.at(5.93, 1.42)->text, "X");
    EXPECT_EQ(p.at(3.0, 3.0)->align, printing::Align::Right);
    EXPECT_FALSE(p.at(1.0, 1.0));  // page 2's field stays off page 1

    printing::PageComposer c2;
    c2.beginJob("t");
    c2.beginPage();
    // A field without a value throws, so a line cannot silently go missing from a printed form.
    EXPECT_THROW(composeLayoutPage(c2, layout, 1, [](const QString&) { return FieldValue(); }), std::logic_error);
}

TEST_F(CommonDb, FormCommandsRunTheTableRowAndNameFailingEmployers) {
    FormEntry entry;
    entry.name = "t1";
    // A minimal form: employer 2 is refused, another employer gets JSON and one page.
    entry.build = [](data::Database&, const FormRequest& r) {
        FormResult out;
        if (r.employer == 2) {
            out.refusal = QStringLiteral(" No employees found! ");
            return out;
        }
        out.json.count("employer", r.employer).text("period", r.period);
        printing::PageComposer c;
        c.beginJob("t");
        c.beginPage();
        c.placeText(1, 1, QStringLiteral("PAGE"));
        out.document = c.endJob();
        return out;
    };
    entry.batchEmployers = [](data::Database&, const QString&) { return std::vector<int>{1, 2}; };
    // Copies the entry, so both callbacks have to be set before this.
    const std::vector<FormEntry> forms{entry};

    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    FormRequest r;
    r.employer = 1;
    r.period = "06/30/21";
    // Form names match without regard to case: T1 finds t1.
    EXPECT_EQ(runFormCommand(forms, path, "T1", r, true, {}, out, err), 0);
    // The stream may hold text back, so outText is complete only after a flush.
    out.flush();
    EXPECT_NE(outText.indexOf("\"period\": \"06/30/21\""), -1) << outText.toStdString();
    EXPECT_EQ(runFormCommand(forms, path, "nope", r, true, {}, out, err), 1);
    err.flush();
    EXPECT_NE(errText.indexOf("Unknown form nope (known: t1)"), -1);

    const QString folder = dir.filePath("out");
    QDir().mkpath(folder);
    errText.clear();
    // One refused employer makes the status 1 but does not undo the others: employer 1's file is
    // still written.
    EXPECT_EQ(runPrintAllCommand(forms, path, "t1", "06/30/21", folder, out, err), 1);
    err.flush();
    // The name is made of the form, the employer in four digits and the period without its
    // slashes.
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath("t1-0001-063021.pdf")));
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath("t1-0002-063021.pdf")));
    // The refusal loses its outer blanks before it is put behind the employer number.
    EXPECT_NE(errText.indexOf("Employer 0002: No employees found!"), -1) << errText.toStdString();
    EXPECT_NE(errText.indexOf("1 of 2 employers failed"), -1);
}
