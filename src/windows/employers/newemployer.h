// Adding an employer: the values a new employer starts with, the checks
// before it is added, and the add itself (the row and every card at once).
#pragma once

#include "core/programvalues.h"
#include "data/database.h"
#include "windows/employers/employercards.h"
#include "windows/employers/employermessages.h"

#include <optional>
#include <vector>

namespace ovaft::employers {

struct NewEmployerForm {
    CardTexts general, federal, state, local, employeeSettings, contact, foreign;
    // The "Type of Employer" option buttons: Regular, Agricultural, Household.
    bool regular = true;
    bool agricultural = false;
    bool household = false;
};

// The opening values: a regular employer with an EIN and a U.S. address that
// remits FUTA, social security and Medicare at the program-wide rates.
NewEmployerForm newEmployerForm(const ProgramValues& values);

// What the checks of a new employer look at, as typed (the window's boxes,
// or the cells of an imported row).
struct NewEmployerFields {
    QString name, taxId, street, addressState, zip, zip4, taxingState;
    int typesChosen = 1;  // "Type of Employer" choices made (exactly one is right)
    QString usAddress;    // "Y" or "N"; anything else: not specified
};

// One refused value: the ER column it is about (TPYR for the type of
// employer) and the message.
struct NewEmployerProblem {
    QString column;
    Msg msg;
    bool operator==(const NewEmployerProblem&) const = default;
};

// Every check of a new employer, in the window's order: name, tax ID, street,
// address state, ZIP, +4, taxing state, duplicate tax ID and taxing state
// (looked for only when both are good), type of employer, U.S. address.
// The window shows the first; an import reports them all. Nothing is written.
std::vector<NewEmployerProblem> newEmployerProblems(data::Database& db, const NewEmployerFields& fields);

// An employer with this tax ID (its digits) and taxing state is on file.
bool employerOnFile(data::Database& db, const QString& taxId, const QString& taxingState);

// The tax ID as the ER row keeps it: its digits, blank-padded to 9.
QString storedTaxId(const QString& typed);

// The first of newEmployerProblems() for the window's form.
std::optional<Msg> checkNewEmployer(data::Database& db, const NewEmployerForm& form);

// "R", "A" or "H" from the option buttons (the checks make sure one is on).
QString employerKindOf(const NewEmployerForm& form);

struct AddOutcome {
    enum class Result { Added, InsertRefused, CardFailed } result = Result::Added;
    QString card;    // CardFailed: the card whose values could not be stored
    QString detail;  // the engine's words, or the value that is not a number
};

// Adds the row with number `rno` and stores every card into it in one
// transaction: either the whole employer is there afterwards, or nothing.
AddOutcome addEmployer(data::Database& db, int rno, const NewEmployerForm& form);

// Hands the new employer to the main window.
void recordNewEmployer(ProgramValues& values, int rno);

}  // namespace ovaft::employers
