// The heading every period report shows and prints: employer name, taxing
// state, and the tax ID edited as an EIN or as an SSN.
#pragma once

#include <QString>

namespace ovaft::period {

// "12-3456789" from the nine digits (whatever else the text holds is dropped).
QString einText(const QString& digits);
// "123-45-6789".
QString ssnText(const QString& digits);
// The digits of a text, in order.
QString digitsOf(const QString& text);

struct TaxIdShown {
    QString label;  // "EIN" or "SSN"
    QString text;   // edited as that kind
};
// IDT "1" means the tax ID is an EIN; anything else an SSN.
TaxIdShown taxIdShown(const QString& idt, const QString& tid);

struct EmployerHeading {
    QString name;
    QString taxingState;
    TaxIdShown taxId;
};

}  // namespace ovaft::period
