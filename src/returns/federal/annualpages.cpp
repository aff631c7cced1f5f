/*
 * Turns an employer's heading and the designee, signer and preparer data into printable pages.
 * Values go into a map by label and positions into separate field lists that use the same labels.
 * The two meet only when a job is composed: each page is placed through a lookup by label, and a
 * label absent from the map gives an empty value. A label must therefore be spelled alike on both
 * sides.
 */
#include "returns/federal/annualpages.h"

#include "printing/formformats.h"
#include "printing/pagecomposer.h"

#include <QRegularExpression>

namespace ovaft::returns {

namespace {
FieldValue text(const QString& t) { return FieldValue::of(t); }
FieldValue check(bool on) { return FieldValue::ofCheck(on); }
QString dateText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString(); }
// Keeps the digits alone and splits them after the third: "(555) 010-0123" gives phoneText "555"
// and "0100123". Text without a digit gives an empty string.
QString phone(const QString& p) {
    QString digits = p;
    digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    return digits.isEmpty() ? QString() : printing::phoneText(digits.left(3), digits.mid(3));
}
}  // namespace

void addHeadingValues(LabelValues& v, const EmployerHeading& er) {
    v[QStringLiteral("ein")] = text(er.tid);
    v[QStringLiteral("name")] = text(er.name);
    v[QStringLiteral("trade_name")] = text(er.tradeName);
    // Street and suite share one field, parted by two spaces; without a suite no trailing spaces
    // are added.
    v[QStringLiteral("street")] = text(er.suite.isEmpty() ? er.street : er.street + QStringLiteral("  ") + er.suite);
    v[QStringLiteral("city")] = text(er.city);
    v[QStringLiteral("state")] = text(er.state);
    v[QStringLiteral("zip")] = text(er.zip);
}

// Every label is written even when its party is off, with empty text or an unticked box. Details
// still stored for a switched-off party are thus not printed, and values left in a reused map are
// replaced.
void addPartyValues(LabelValues& v, const ReturnParties& p) {
    const Designee& d = p.designee;
    v[QStringLiteral("designee_yes")] = check(d.on);
    v[QStringLiteral("designee_no")] = check(!d.on);
    v[QStringLiteral("designee_name")] = text(d.on ? d.name : QString());
    v[QStringLiteral("designee_phone")] = text(d.on ? phone(d.phone) : QString());
    v[QStringLiteral("designee_pin")] = text(d.on ? d.pin : QString());
    const Signer& s = p.signer;
    v[QStringLiteral("signer_name")] = text(s.on ? s.name : QString());
    v[QStringLiteral("signer_title")] = text(s.on ? s.title : QString());
    v[QStringLiteral("signer_date")] = text(s.on ? dateText(s.date) : QString());
    v[QStringLiteral("signer_phone")] = text(s.on ? phone(s.phone) : QString());
    const PaidPreparer& r = p.preparer;
    v[QStringLiteral("preparer_name")] = text(r.on ? r.name : QString());
    v[QStringLiteral("preparer_ptin")] = text(r.on ? r.ssnOrPtin : QString());
    v[QStringLiteral("preparer_date")] = text(r.on ? dateText(r.date) : QString());
    v[QStringLiteral("preparer_firm")] = text(r.on ? r.firmName : QString());
    v[QStringLiteral("preparer_ein")] = text(r.on ? r.ein : QString());
    v[QStringLiteral("preparer_address")] = text(r.on ? r.street : QString());
    v[QStringLiteral("preparer_phone")] = text(r.on ? phone(r.phone) : QString());
    v[QStringLiteral("preparer_city")] = text(r.on ? r.city : QString());
    v[QStringLiteral("preparer_state")] = text(r.on ? r.state : QString());
    v[QStringLiteral("preparer_zip")] = text(r.on ? r.zip : QString());
    v[QStringLiteral("preparer_self_employed")] = check(r.on && r.selfEmployed);
}

// Each row is label, page, x, y and format; the labels must match those addHeadingValues writes.
std::vector<LayoutField> headingFields() {
    using K = FieldFormat;
    return {
        {QStringLiteral("ein"), 1, 2.2, 1.14, K::Digits},  {QStringLiteral("name"), 1, 2.0, 1.47, K::Text},
        {QStringLiteral("trade_name"), 1, 1.7, 1.8, K::Text}, {QStringLiteral("street"), 1, 1.25, 2.13, K::Text},
        {QStringLiteral("city"), 1, 1.25, 2.6, K::Text},    {QStringLiteral("state"), 1, 3.9, 2.6, K::Text},
        {QStringLiteral("zip"), 1, 4.45, 2.6, K::Text},
    };
}

// Places the whole block relative to `top`, so a form moves it with one number: with top 5.0,
// designee_no lands at 5.53 and preparer_city at 9.81.
std::vector<LayoutField> partyFields(int page, double top) {
    using K = FieldFormat;
    const auto at = [&](const char* label, double x, double dy, K k) {
        return LayoutField{QString::fromLatin1(label), page, x, top + dy, k};
    };
    return {
        at("designee_yes", 0.79, 0.0, K::Check),       at("designee_name", 3.8, -0.04, K::Text),
        at("designee_phone", 6.05, -0.04, K::Text),    at("designee_pin", 5.95, 0.31, K::Text),
        at("designee_no", 0.79, 0.53, K::Check),       at("signer_name", 5.38, 1.76, K::Text),
        at("signer_title", 5.4, 2.13, K::Text),        at("signer_date", 1.25, 2.48, K::Text),
        at("signer_phone", 5.4, 2.48, K::Text),        at("preparer_name", 2.1, 3.41, K::Text),
        at("preparer_ptin", 6.35, 3.41, K::Text),      at("preparer_date", 6.35, 3.76, K::Text),
        at("preparer_firm", 2.1, 4.11, K::Text),       at("preparer_ein", 6.35, 4.11, K::Text),
        at("preparer_address", 2.1, 4.46, K::Text),    at("preparer_phone", 6.35, 4.46, K::Text),
        at("preparer_city", 2.1, 4.81, K::Text),       at("preparer_state", 5.1, 4.81, K::Text),
        at("preparer_zip", 6.35, 4.81, K::Text),       at("preparer_self_employed", 7.45, 3.06, K::Check),
    };
}

printing::Document composeLayoutJob(const QString& title, const FormLayout& layout, const QStringList& pageImages,
                                    const QStringList& layoutFiles, const LabelValues& values,
                                    const QString& formsFolder, double leftOrigin) {
    printing::PageComposer c(formsFolder);
    c.beginJob(title);
    c.setLeftOrigin(leftOrigin);
    // Holds `values` by reference, so the lookup must not outlive this call. Using find keeps a
    // missing label from adding an entry to the map.
    const FieldValues lookup = [&values](const QString& label) {
        const auto it = values.find(label);
        return it == values.end() ? FieldValue() : it->second;
    };
    for (int page = 1; page <= pageImages.size(); ++page) {
        c.beginPage();
        // Pages count from 1, the lists from 0. With three images and one layout file, page 3 asks
        // for index 2, finds none and falls back to the file at index 0. With no layout files both
        // lookups miss and the name is empty.
        c.setBackground(pageImages[page - 1], layoutFiles.value(page - 1, layoutFiles.value(layoutFiles.size() - 1)));
        composeLayoutPage(c, layout, page, lookup);
    }
    return c.endJob();
}

}  // namespace ovaft::returns
