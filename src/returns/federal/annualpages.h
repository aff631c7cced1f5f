// Pages of Forms 943 and 944 composed from their layout tables: the values
// of a form by label, and the employer's heading every first page carries.
#pragma once

#include "printing/document.h"
#include "returns/common/formlayout.h"
#include "returns/federal/annualcommon.h"

#include <map>

namespace ovaft::returns {

using LabelValues = std::map<QString, FieldValue>;

// The heading labels: "ein", "name", "trade_name", "street", "city", "state", "zip".
void addHeadingValues(LabelValues& values, const EmployerHeading& er);
// The designee, signer and preparer labels of the last page ("designee_yes", "designee_name", ...).
void addPartyValues(LabelValues& values, const ReturnParties& p);
// The heading fields at the positions of the first page of both forms (provisional, as the party fields).
std::vector<LayoutField> headingFields();
std::vector<LayoutField> partyFields(int page, double top);

// One job: page n over pageImages[n - 1] (with layoutFiles[n - 1], or the
// last one given), the layout's fields of that page placed.
printing::Document composeLayoutJob(const QString& title, const FormLayout& layout, const QStringList& pageImages,
                                    const QStringList& layoutFiles, const LabelValues& values,
                                    const QString& formsFolder, double leftOrigin = 0);

}  // namespace ovaft::returns
