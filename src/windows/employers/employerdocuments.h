// The two printed lists of the employer window: the employer data sheet and
// the employee listing, composed on plain letter pages.
#pragma once

#include "data/database.h"
#include "printing/document.h"
#include "windows/employers/employerrecord.h"

#include <QDateTime>

#include <optional>

namespace ovaft::employers {

// `printed` is the date and time shown in the heading (an invalid one prints blanks).
printing::Document employerDataSheet(const data::Row& employer, const QDateTime& printed);

// Nothing when the list has no rows (nothing is printed then).
std::optional<printing::Document> employeeListing(const data::Row& employer, const EmployeeList& list,
                                                  const QDateTime& printed);

// "Last,  First   Middle" as the listing prints a name.
QString listingName(const EmployeeLine& e);

}  // namespace ovaft::employers
