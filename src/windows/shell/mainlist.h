// The employer list of the main window without any window: the query per
// order and kind filter, the stored order, and the checks and question of
// deleting an employer.
#pragma once

#include "core/fixedtext.h"
#include "core/textrows.h"
#include "data/database.h"
#include "windows/shell/employerorder.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace ovaft::shell {

// The columns of one employer as the list reads them.
struct EmployerListRow {
    int number = 0;       // RNO
    QString name;         // N1
    QString idType;       // IDT: "1" EIN, "2" SSN
    QString taxId;        // TID, digits
    QString type;         // TPYR
    QString address1;     // ADDR1
    QString street;       // STR
    QString city;         // CITY
    QString state;        // ST_STATE
    QString zip;          // ZIP
    QString zip4;         // ZIP4
    QString taxingState;  // STFILE_1

    QString key() const { return zeroPad(number, 4); }
};

// Every employer in the order, whatever its kind.
std::vector<EmployerListRow> queryEmployers(data::Database& db, EmployerOrder order);
// The employers the list shows: the query above with the kind filter applied.
std::vector<EmployerListRow> listEmployers(data::Database& db, EmployerOrder order, EmployerTypeFilter filter);
// The grid's rows of the employers the list shows (listFields of each of
// listEmployers), read in one query straight into one buffer of texts.
TextRows employerListRows(data::Database& db, EmployerOrder order, EmployerTypeFilter filter);
// One employer with the list's columns; nothing when there is no such row.
std::optional<EmployerListRow> findEmployer(data::Database& db, int number);

// The tax ID as the list shows it: nn-nnnnnnn for an EIN, nnn-nn-nnnn for an SSN.
QString shownTaxId(const QString& idType, const QString& taxId);
// The fields of a list row in the grid's column order (N1, TID, TPYR,
// STFILE_1, ADDR1, STR, CITY, ST_STATE, ZIP, ZIP4, ERRRN), cut to the columns.
QStringList listFields(const EmployerListRow& row);

// What the main window reads from NextID when it opens.
struct ListSettings {
    QString order;        // Erseq as stored
    QString setupStatus;  // cfgstatus
};
ListSettings readListSettings(data::Database& db);
void storeEmployerOrder(data::Database& db, EmployerOrder order);

// Deleting an employer. Only the ER row goes: saved returns stay in their tables.
bool employerHasEmployees(data::Database& db, int number);
// N1 of the employer, nothing when there is no such row.
std::optional<QString> employerName(data::Database& db, int number);
// " Delete Employer " and the name within 25 characters, with "?" when it fits.
QString deleteEmployerQuestion(const QString& name);
void deleteEmployer(data::Database& db, int number);

}  // namespace ovaft::shell
