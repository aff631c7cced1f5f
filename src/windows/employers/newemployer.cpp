/*
 * Builds the starting form of a new employer, checks it and writes it to the ER table.
 * newEmployerForm() fills the card texts, checkNewEmployer() copies the checked ones into
 * NewEmployerFields and passes them to newEmployerProblems(), and addEmployer() inserts a short
 * row that writeCard() then completes card by card. addEmployer() does not repeat the checks, so
 * they have to be run before it. recordNewEmployer() comes last, since it changes the program
 * values without looking at the database.
 */
#include "windows/employers/newemployer.h"

#include "data/newrecorddefaults.h"
#include "core/fixedtext.h"
#include "windows/employers/employerrecord.h"

namespace ovaft::employers {

NewEmployerForm newEmployerForm(const ProgramValues& values) {
    const data::RowValues defaults = records::newEmployerDefaults(values);
    const ValuesReader reader(defaults);
    NewEmployerForm form;
    form.general = loadCard(Card::General, reader);
    form.federal = loadCard(Card::Federal, reader);
    form.state = loadCard(Card::State, reader);
    form.local = loadCard(Card::Local, reader);
    form.employeeSettings = loadCard(Card::EmployeeSettings, reader);
    form.contact = loadCard(Card::Contact, reader);
    form.foreign = loadCard(Card::Foreign, reader);
    // A fresh form has no tax ID yet (not "0").
    form.general[QStringLiteral("TID")] = QString();
    // The option buttons are set here, not read from the defaults, so employerKindOf() gives "R"
    // for an untouched form.
    form.regular = true;
    form.agricultural = form.household = false;
    return form;
}

// Agricultural is tested before household, and everything else falls through to "R", even a form
// with no button on. The result is therefore only meaningful when exactly one button is on, which
// the typesChosen checks ensure.
QString employerKindOf(const NewEmployerForm& form) {
    if (form.agricultural) return QStringLiteral("A");
    if (form.household) return QStringLiteral("H");
    return QStringLiteral("R");
}

QString storedTaxId(const QString& typed) { return padText(digitsOf(typed), 9); }

// Both parameters are stripped of padding to match the trimmed columns. The state is also put in
// upper case, the form in which addEmployer() stores it.
bool employerOnFile(data::Database& db, const QString& taxId, const QString& taxingState) {
    // Compared without the padding, so a row stored either way is found.
    return db.scalar(QStringLiteral("SELECT count(*) FROM ER WHERE trim(TID) = ? AND trim(STFILE_1) = ?"),
                     {digitsOf(taxId), taxingState.trimmed().toUpper()},
                     QStringLiteral("Looking for the same employer"))
               .toInt() > 0;
}

// Problems are appended in the order of the tests, and checkNewEmployer() shows the first one, so
// moving a test changes which message the user sees.
std::vector<NewEmployerProblem> newEmployerProblems(data::Database& db, const NewEmployerFields& f) {
    std::vector<NewEmployerProblem> problems;
    const auto refuse = [&](const char* column, Msg msg) { problems.push_back({QString::fromLatin1(column), msg}); };
    if (f.name.trimmed().isEmpty()) refuse("N1", Msg::NameBlank);
    // Stays false for a tax ID that is too long or zero, which keeps the duplicate query below
    // from running on it.
    bool taxIdOk = false;
    switch (checkTaxId(f.taxId)) {
    case TaxIdProblem::TooLong: refuse("TID", Msg::AddTaxIdTooLong); break;
    case TaxIdProblem::Zero: refuse("TID", Msg::TaxIdZero); break;
    case TaxIdProblem::None: taxIdOk = true; break;
    }
    if (f.street.trimmed().isEmpty()) refuse("STR", Msg::StreetBlank);
    const QString addressState = f.addressState.trimmed();
    // A blank address state is accepted and only a filled one must be a known code. The taxing
    // state below has no such exception.
    if (!addressState.isEmpty() && !isStateCode(addressState)) refuse("ST_STATE", Msg::StateCodeNotValid);
    if (!zipValid(f.zip)) refuse("ZIP", Msg::ZipNotFiveDigits);
    if (!zip4Valid(f.zip4)) refuse("ZIP4", Msg::Zip4NotFourDigits);
    const bool taxStateOk = isStateCode(f.taxingState);
    if (!taxStateOk) refuse("STFILE_1", Msg::TaxStateNotValid);
    if (taxIdOk && taxStateOk && employerOnFile(db, f.taxId, f.taxingState)) refuse("TID", Msg::AddDuplicate);
    if (f.typesChosen == 0) refuse("TPYR", Msg::AddSelectType);
    if (f.typesChosen > 1) refuse("TPYR", Msg::AddSelectOnlyOneType);
    // The comparison is exact, so a lower-case "y" is refused as well as a blank.
    if (f.usAddress != QLatin1String("Y") && f.usAddress != QLatin1String("N"))
        refuse("US_ADDRESS", Msg::AddUsAddressMissing);
    return problems;
}

std::optional<Msg> checkNewEmployer(data::Database& db, const NewEmployerForm& form) {
    const CardTexts& g = form.general;
    NewEmployerFields fields;
    fields.name = g.value(QStringLiteral("N1"));
    fields.taxId = g.value(QStringLiteral("TID"));
    fields.street = g.value(QStringLiteral("STR"));
    fields.addressState = g.value(QStringLiteral("ST_STATE"));
    fields.zip = g.value(QStringLiteral("ZIP"));
    fields.zip4 = g.value(QStringLiteral("ZIP4"));
    fields.taxingState = g.value(QStringLiteral("STFILE_1"));
    // Each button that is on counts as 1: regular and household together give 2, which is refused
    // as more than one type, and none gives 0.
    fields.typesChosen = int(form.regular) + int(form.agricultural) + int(form.household);
    fields.usAddress = form.foreign.value(QStringLiteral("US_ADDRESS"));
    const std::vector<NewEmployerProblem> problems = newEmployerProblems(db, fields);
    if (problems.empty()) return std::nullopt;
    return problems.front().msg;
}

AddOutcome addEmployer(data::Database& db, int rno, const NewEmployerForm& form) {
    const CardTexts& g = form.general;
    // One cleaned-up state, " ny " becoming "NY", serves both the ER row and the card writes, so
    // the two cannot differ.
    const SaveContext context{g.value(QStringLiteral("STFILE_1")).trimmed().toUpper()};
    try {
        data::Transaction tx = db.transaction();
        data::RowValues row(data::table(QStringLiteral("ER")));
        row.set(QStringLiteral("RNO"), static_cast<long long>(rno))
            .set(QStringLiteral("N1"), padText(g.value(QStringLiteral("N1")), 30))
            .set(QStringLiteral("IDT"), g.value(QStringLiteral("IDT")) == QLatin1String("2") ? QStringLiteral("2")
                                                                                               : QStringLiteral("1"))
            .set(QStringLiteral("TID"), storedTaxId(g.value(QStringLiteral("TID"))))
            .set(QStringLiteral("TPYR"), employerKindOf(form))
            .set(QStringLiteral("STFILE_1"), padText(context.taxingState, 2));
        // This inner catch tells a refused insert apart from a later database error, which the
        // outer catch reports as CardFailed with no card name.
        try {
            db.insert(row, QStringLiteral("Adding the employer"));
        } catch (const data::DbError& e) {
            return {AddOutcome::Result::InsertRefused, {}, e.detail()};
        }
        // The row must already be inserted at this point, because writeCard() finds it by rno and
        // reports NotFound otherwise.
        const std::pair<Card, const CardTexts*> cards[] = {
            {Card::General, &form.general}, {Card::Federal, &form.federal}, {Card::State, &form.state},
            {Card::Local, &form.local}, {Card::EmployeeSettings, &form.employeeSettings},
            {Card::Contact, &form.contact}, {Card::Foreign, &form.foreign}};
        for (const auto& [card, texts] : cards) {
            const CardSave saved = writeCard(db, rno, card, *texts, context);
            if (saved.outcome == CardSave::Outcome::NotFound)
                return {AddOutcome::Result::CardFailed, cardName(card), QStringLiteral("Employer not found")};
            if (saved.outcome == CardSave::Outcome::BadValue)
                return {AddOutcome::Result::CardFailed, cardName(card),
                        QStringLiteral("\"") + texts->value(saved.badKey) + QStringLiteral("\" is not a valid value")};
        }
        // Set after the cards, so "Y" is what remains in EE_FUT_FLG whatever they wrote.
        data::RowValues futa(data::table(QStringLiteral("ER")));
        futa.set(QStringLiteral("EE_FUT_FLG"), QStringLiteral("Y"));
        db.update(futa, QStringLiteral("RNO = %1").arg(rno));
        // The only commit: each failure return above leaves before reaching it.
        tx.commit();
    } catch (const data::DbError& e) {
        return {AddOutcome::Result::CardFailed, QString(), e.userText()};
    }
    return {};
}

// Call this once, after addEmployer() has returned Added, because each call raises the count.
// Employer 12 becomes the key "0012".
void recordNewEmployer(ProgramValues& values, int rno) {
    values.currentEmployerKey = zeroPad(rno, 4);
    values.employerCount += 1;
}

}  // namespace ovaft::employers
