// Adding an employer: the values a new employer starts with, the checks
// before it is added, and the add itself (the row and every card at once).
#pragma once

#include "core/programvalues.h"
#include "data/database.h"
#include "windows/employers/employercards.h"
#include "windows/employers/employermessages.h"

#include <optional>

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

// Checks, in order, stopping at the first failure: name, tax ID, street,
// address state, ZIP, +4, taxing state, duplicate tax ID and taxing state,
// type of employer, U.S. address. Nothing is written.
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
