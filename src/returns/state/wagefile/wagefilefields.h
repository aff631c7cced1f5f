// Record layouts of the state wage files as field tables. The writer fills a
// record from its table and the validator checks a written file against the
// very same table, so a position is stated once.
#pragma once

#include "core/decimal.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ovaft::wagefile {

enum class FieldKind {
    Constant,  // fixed text, written and checked as is
    Text,      // left-aligned, blank-filled, single-byte ASCII
    Number,    // digits only, right-aligned, zero-filled
    Amount,    // cents as digits, right-aligned, zero-filled
};

struct Field {
    const char* name;
    int start;   // 1-based
    int length;
    FieldKind kind;
    const char* constant = "";
    int end() const { return start + length - 1; }
};

struct RecordLayout {
    const char* name;  // "ICESA E (TX)", "WR-30 M", ...
    int length;
    std::vector<Field> fields;
    const Field* field(const char* name) const;
};

// The two variants of the ICESA layout.
enum class Variant { MA, TX };
QString variantCode(Variant v);  // "MA" / "TX"

constexpr int kIcesaLength = 275;
constexpr int kNjEmployerLength = 127;
constexpr int kWr30Length = 160;

const RecordLayout& transmitterLayout(Variant v);  // A
const RecordLayout& authorizationLayout();         // B, Texas quarterly file only
const RecordLayout& employerLayout(Variant v);     // E
const RecordLayout& employeeLayout(Variant v);     // S
const RecordLayout& totalLayout(Variant v);        // T
const RecordLayout& finalLayout(Variant v);        // F
const RecordLayout& njEmployerLayout();            // "A" + tax ID + ".txt"
const RecordLayout& wr30MasterLayout();            // M
const RecordLayout& wr30EmployeeLayout();          // B

// Single-byte ASCII: a letter with an accent becomes its plain letter,
// anything else outside printable ASCII a blank.
std::string toAscii(const QString& text);
// Only the digits of a text ("(512) 555-0199" -> "5125550199").
QString digitsOnly(const QString& text);

// One record under construction: blank except its constants.
class Record {
public:
    explicit Record(const RecordLayout& layout);
    // Rebuilds a record read back from a file (cut or blank-padded to length).
    Record(const RecordLayout& layout, std::string bytes);

    const RecordLayout& layout() const { return *layout_; }
    const std::string& bytes() const { return bytes_; }

    // Text: cut to the field. Number: the digits right-aligned with zeros;
    // false when the value does not fit or is not digits.
    bool setText(const char* field, const QString& value);
    bool setNumber(const char* field, long long value);
    // Cents of a non-negative amount; false when negative or too wide.
    bool setAmount(const char* field, Money amount);
    void blank(int from, int to);

    QString text(const char* field) const;        // trimmed
    // A numeric field: an all-blank one reads as 0, any other non-digit as nothing.
    std::optional<long long> number(const char* field) const;
    std::optional<Money> amount(const char* field) const;

private:
    void put(const Field& f, const std::string& value);
    const Field& require(const char* field) const;
    const RecordLayout* layout_;
    std::string bytes_;
};

// The raw digits of a numeric slice: blank -> 0, a non-digit -> nothing.
std::optional<long long> readDigits(std::string_view bytes, int start, int length);

}  // namespace ovaft::wagefile
