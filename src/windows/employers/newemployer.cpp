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
    form.regular = true;
    form.agricultural = form.household = false;
    return form;
}

QString employerKindOf(const NewEmployerForm& form) {
    if (form.agricultural) return QStringLiteral("A");
    if (form.household) return QStringLiteral("H");
    return QStringLiteral("R");
}

std::optional<Msg> checkNewEmployer(data::Database& db, const NewEmployerForm& form) {
    const CardTexts& g = form.general;
    if (g.value(QStringLiteral("N1")).trimmed().isEmpty()) return Msg::NameBlank;
    switch (checkTaxId(g.value(QStringLiteral("TID")))) {
    case TaxIdProblem::TooLong: return Msg::AddTaxIdTooLong;
    case TaxIdProblem::Zero: return Msg::TaxIdZero;
    case TaxIdProblem::None: break;
    }
    if (g.value(QStringLiteral("STR")).trimmed().isEmpty()) return Msg::StreetBlank;
    const QString addressState = g.value(QStringLiteral("ST_STATE")).trimmed();
    if (!addressState.isEmpty() && !isStateCode(addressState)) return Msg::StateCodeNotValid;
    if (!zipValid(g.value(QStringLiteral("ZIP")))) return Msg::ZipNotFiveDigits;
    if (!zip4Valid(g.value(QStringLiteral("ZIP4")))) return Msg::Zip4NotFourDigits;
    const QString taxState = g.value(QStringLiteral("STFILE_1")).trimmed().toUpper();
    if (!isStateCode(taxState)) return Msg::TaxStateNotValid;

    const QString tid = padText(digitsOf(g.value(QStringLiteral("TID"))), 9);
    const int same = db.scalar(QStringLiteral("SELECT count(*) FROM ER WHERE TID = ? AND trim(STFILE_1) = ?"),
                               {tid, taxState}, QStringLiteral("Looking for the same employer"))
                         .toInt();
    if (same > 0) return Msg::AddDuplicate;

    const int kinds = int(form.regular) + int(form.agricultural) + int(form.household);
    if (kinds == 0) return Msg::AddSelectType;
    if (kinds > 1) return Msg::AddSelectOnlyOneType;
    const QString us = form.foreign.value(QStringLiteral("US_ADDRESS"));
    if (us != QLatin1String("Y") && us != QLatin1String("N")) return Msg::AddUsAddressMissing;
    return std::nullopt;
}

AddOutcome addEmployer(data::Database& db, int rno, const NewEmployerForm& form) {
    const CardTexts& g = form.general;
    const SaveContext context{g.value(QStringLiteral("STFILE_1")).trimmed().toUpper()};
    try {
        data::Transaction tx = db.transaction();
        data::RowValues row(data::table(QStringLiteral("ER")));
        row.set(QStringLiteral("RNO"), static_cast<long long>(rno))
            .set(QStringLiteral("N1"), padText(g.value(QStringLiteral("N1")), 30))
            .set(QStringLiteral("IDT"), g.value(QStringLiteral("IDT")) == QLatin1String("2") ? QStringLiteral("2")
                                                                                               : QStringLiteral("1"))
            .set(QStringLiteral("TID"), padText(digitsOf(g.value(QStringLiteral("TID"))), 9))
            .set(QStringLiteral("TPYR"), employerKindOf(form))
            .set(QStringLiteral("STFILE_1"), padText(context.taxingState, 2));
        try {
            db.insert(row, QStringLiteral("Adding the employer"));
        } catch (const data::DbError& e) {
            return {AddOutcome::Result::InsertRefused, {}, e.detail()};
        }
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
        data::RowValues futa(data::table(QStringLiteral("ER")));
        futa.set(QStringLiteral("EE_FUT_FLG"), QStringLiteral("Y"));
        db.update(futa, QStringLiteral("RNO = %1").arg(rno));
        tx.commit();
    } catch (const data::DbError& e) {
        return {AddOutcome::Result::CardFailed, QString(), e.userText()};
    }
    return {};
}

void recordNewEmployer(ProgramValues& values, int rno) {
    values.currentEmployerKey = zeroPad(rno, 4);
    values.employerCount += 1;
}

}  // namespace ovaft::employers
