/*
 * Builds fixed-layout wage records for Massachusetts and Texas and merges one employer's records
 * into a quarterly file. buildEmployerRecords makes the employer's own set: an E record, an S
 * record per employee and a T record with totals. mergeQuarterly then joins a transmitter record,
 * the other employers already in the quarterly file and this set, and ends with an F record of
 * grand totals. The first byte of a record tells its kind, and the layout chosen by the variant
 * gives the columns. Nothing here opens a file: the functions take and return records, names and
 * message texts.
 */
#include "returns/state/wagefile/icesa.h"

namespace ovaft::wagefile {

QString transmitterFileName(Variant v) { return variantCode(v) + QStringLiteral("USERID.txt"); }
QString sideFileName(Variant v, const QString& taxId) { return variantCode(v) + taxId + QStringLiteral(".txt"); }
QString quarterlyFileName(int quarter) { return QStringLiteral("Q%1QTRWAGE.txt").arg(quarter); }

// Drops a leading zero and cuts to six characters: 0.027 becomes "0.02700" and then ".02700". A
// rate of 1.5 has no zero to drop and is cut from "1.50000" to "1.5000".
QString texasRateText(Rate rate) {
    QString text = rate.toString(5);
    if (text.startsWith(u'0')) text.remove(0, 1);
    return text.left(6);
}

namespace {
// Without a ZIP+4 the dash column gets a blank, so no dash is left hanging after the ZIP code.
QString dashFor(const QString& zip4) { return zip4.trimmed().isEmpty() ? QStringLiteral(" ") : QStringLiteral("-"); }

// The quarter-end month: MA from the report date, TX from the quarter.
QString monthOf(const IcesaEmployer& e) {
    // Relies on the report date starting with a two-digit month.
    if (e.variant == Variant::MA) return digitsOnly(e.reportDate.left(2));
    // The fifth entry serves quarter 5, a first quarter again. A quarter outside 1 to 5 is treated
    // as quarter 1, which keeps the index within the table.
    static const char* months[] = {"03", "06", "09", "12", "03"};
    return QString::fromLatin1(months[(e.quarter >= 1 && e.quarter <= 5 ? e.quarter : 1) - 1]);
}

QString nameFor(const IcesaEmployee& row) { return row.last.trimmed() + QStringLiteral(", ") + row.first.trimmed(); }
}  // namespace

// Used when an amount does not fit its field. It names the employee so that the user can find the
// row to correct.
QString amountMessage(const IcesaEmployee& row, Money amount) {
    return QStringLiteral("The wage file was not written: the wages of ") + nameFor(row) + QStringLiteral(" (SSN ") +
           row.ssn + QStringLiteral(") are ") + amount.toString(2) + QStringLiteral(", which the file cannot hold.");
}

// Numbers are stripped of punctuation before they are stored, and the EIN is cut to nine digits.
// The creation date is written for Texas alone, as month, day and four-digit year without
// separators.
std::string buildTransmitter(Variant v, const TransmitterFrame& f, const QString& year, const QDate& today) {
    Record r(transmitterLayout(v));
    r.setText("year", year);
    r.setText("ein", digitsOnly(f.ein).left(9));
    r.setText("name", f.name);
    r.setText("street", f.street);
    r.setText("city", f.city);
    r.setText("state", f.state);
    r.setText("zip", digitsOnly(f.zip));
    r.setText("zipDash", dashFor(digitsOnly(f.zip4)));
    r.setText("zip4", digitsOnly(f.zip4));
    r.setText("contact", f.contact);
    r.setText("phone", digitsOnly(f.phone));
    r.setText("extension", digitsOnly(f.extension));
    if (v == Variant::TX) r.setText("created", today.toString(QStringLiteral("MMddyyyy")));
    return r.bytes();
}

// Repeats the transmitter's year, EIN, name and address in a second record, which mergeQuarterly
// adds for Texas from the transmitter record itself.
std::string buildAuthorization(const TransmitterFrame& f, const QString& year) {
    Record r(authorizationLayout());
    r.setText("year", year);
    r.setText("ein", digitsOnly(f.ein).left(9));
    r.setText("name", f.name);
    r.setText("street", f.street);
    r.setText("city", f.city);
    r.setText("state", f.state);
    r.setText("zip", digitsOnly(f.zip));
    r.setText("zipDash", dashFor(digitsOnly(f.zip4)));
    r.setText("zip4", digitsOnly(f.zip4));
    return r.bytes();
}

// Reads with the MA layout whatever the record's variant. mergeQuarterly also passes Texas
// transmitters through here, so the fields read must sit in the same columns in both layouts.
TransmitterFrame transmitterFromRecord(const std::string& record) {
    const Record r(transmitterLayout(Variant::MA), record);
    TransmitterFrame f;
    f.ein = r.text("ein");
    f.name = r.text("name");
    f.street = r.text("street");
    f.city = r.text("city");
    f.state = r.text("state");
    f.zip = r.text("zip");
    f.zip4 = r.text("zip4");
    f.contact = r.text("contact");
    f.phone = r.text("phone");
    f.extension = r.text("extension");
    return f;
}

// The values are matched to the members of EmployerFrame by position, so their order must follow
// the struct's. As above, the MA layout is used for reading.
EmployerFrame employerFrameFromRecord(const std::string& record) {
    const Record r(employerLayout(Variant::MA), record);
    return {r.text("taxId"), r.text("name"), r.text("street"), r.text("city"), r.text("state"), r.text("zip"), r.text("zip4")};
}

// Returns the records in file order, E first, then S in the order of the rows, then T. On an error
// it returns a message and no records, so a partly built set never reaches the caller.
Built buildEmployerRecords(const IcesaEmployer& e) {
    const Variant v = e.variant;
    const QString month = monthOf(e);
    Built out;
    const QString taxId = digitsOnly(e.taxId);
    // Punctuation is removed first, so 12-3456789 passes. mergeQuarterly later finds the employer
    // by nine bytes of the E record, so a shorter ID could not be matched.
    if (taxId.size() != 9) return {{}, QStringLiteral("The tax ID must be 9 digits to write a wage file.")};

    Record er(employerLayout(v));
    er.setText("year", e.year);
    er.setText("taxId", taxId);
    er.setText("name", e.frame.name);
    er.setText("street", e.frame.street);
    er.setText("city", e.frame.city);
    er.setText("state", e.frame.state);
    er.setText("zipDash", dashFor(digitsOnly(e.frame.zip4)));
    er.setText("zip4", digitsOnly(e.frame.zip4));
    er.setText("zip", digitsOnly(e.frame.zip));
    if (v == Variant::TX) {
        er.setText("account", e.account);
        er.setText("taxArea", e.taxArea);
    }
    er.setText("month", month);
    out.records.push_back(er.bytes());

    Money wages, taxable;
    for (const IcesaEmployee& row : e.rows) {
        Record s(employeeLayout(v));
        s.setText("ssn", digitsOnly(row.ssn).left(9));
        s.setText("last", row.last);
        s.setText("first", row.first);
        s.setText("middle", row.middle);
        // setAmount returns false when the amount cannot be stored. The return then drops the
        // records built so far.
        if (!s.setAmount("wages", row.wages)) return {{}, amountMessage(row, row.wages)};
        if (v == Variant::MA) {
            s.setText("month", month);
            // The two states show the period differently. For the first quarter of 2024
            // Massachusetts gets month "03" and year "24" in separate fields, while Texas gets
            // "032024" in one.
            s.setText("year", e.year.right(2));
        } else {
            if (!s.setAmount("taxable", row.taxable)) return {{}, amountMessage(row, row.taxable)};
            s.setText("account", e.account);
            s.setText("taxArea", e.taxArea);
            s.setText("period", month + e.year);
        }
        // Each amount is rounded to cents before it is added, so the total is the sum of rounded
        // amounts. Three rows of 10.004 add up to 30.00, where rounding the plain sum would give
        // 30.01.
        wages += row.wages.roundedHalfAwayFromZero(2);
        taxable += row.taxable.roundedHalfAwayFromZero(2);
        out.records.push_back(s.bytes());
    }

    Record t(totalLayout(v));
    const auto count = static_cast<long long>(e.rows.size());
    const QString tooMany = QStringLiteral("The wage file was not written: the totals are too large for the file.");
    if (!t.setNumber("employees", count) || !t.setAmount("wages", wages)) return {{}, tooMany};
    if (v == Variant::TX) {
        if (!t.setAmount("taxable", taxable)) return {{}, tooMany};
        // The tax is worked out from the same six characters that go into the record, so rate and
        // tax agree in the file: ".02700" on 1000.00 gives 27.00. Text that does not parse falls
        // back to a default Rate.
        const QString rateText = e.rateText.left(6);
        t.setText("rate", rateText);
        const Rate rate = Rate::parse(rateText).value_or(Rate());
        if (!t.setAmount("taxDue", (taxable * rate).roundedHalfUp(2))) return {{}, tooMany};
        t.setNumber("month1", e.month1);
        t.setNumber("month2", e.month2);
        t.setNumber("month3", e.month3);
        t.setText("county", e.countyCode);
        t.setNumber("outside", e.outsideCounty);
    }
    out.records.push_back(t.bytes());
    return out;
}

// Tells whether the employer is already in the quarterly file and how many employers its F record
// counts. The scan stops at the first F record, and without one the count stays as Survey
// initialises it.
Survey surveyQuarterly(const std::vector<std::string>& quarterly, const QString& taxId) {
    Survey s;
    const std::string id = taxId.toStdString();
    for (const std::string& rec : quarterly) {
        // The tax ID is compared with the nine bytes after the first five of the E record, the
        // same place mergeQuarterly looks at.
        if (rec[0] == 'E' && rec.compare(5, 9, id) == 0) s.found = true;
        if (rec[0] == 'F') {
            s.employers = readDigits(rec, 12, 10).value_or(0);
            break;
        }
    }
    return s;
}

// Writes the new file in order: transmitter, authorization for Texas, the other employers, this
// employer, then the final record. With startAfresh the old records are ignored, so this employer
// is the only one in the result.
Built mergeQuarterly(Variant v, const std::string& transmitter, const std::vector<std::string>& quarterly,
                     bool startAfresh, const std::vector<std::string>& side, const QString& taxId) {
    Built out;
    out.records.push_back(transmitter);
    if (v == Variant::TX) {
        const TransmitterFrame f = transmitterFromRecord(transmitter);
        // The four bytes after the record's first byte are the year, so both opening records carry
        // the same one.
        out.records.push_back(buildAuthorization(f, QString::fromLatin1(transmitter.substr(1, 4))));
    }
    const RecordLayout& tl = totalLayout(v);
    // These sums take the digits of the fields as whole numbers, read with number and written with
    // setNumber, so no conversion to Money comes between.
    long long employers = 0, employees = 0, wages = 0, taxable = 0;
    if (!startAfresh) {
        const std::string id = taxId.toStdString();
        bool mine = false;
        for (const std::string& rec : quarterly) {
            const char kind = rec[0];
            if (kind == 'F') break;
            // The flag set at an E record holds for the S and T records after it, up to the next
            // E. The employer's earlier block is therefore left out as a whole, and a second merge
            // replaces it instead of counting it twice.
            if (kind == 'E') mine = rec.compare(5, 9, id) == 0;
            // Other kinds, such as the old opening records, are dropped because new ones have been
            // written above.
            if ((kind != 'E' && kind != 'S' && kind != 'T') || mine) continue;
            out.records.push_back(rec);
            // The kept employers are counted and summed from their T records, so their S records
            // need not be added up again.
            if (kind == 'T') {
                const Record t(tl, rec);
                ++employers;
                employees += t.number("employees").value_or(0);
                wages += t.number("wages").value_or(0);
                if (v == Variant::TX) taxable += t.number("taxable").value_or(0);
            }
        }
    }
    long long rows = 0;
    std::string held;
    for (const std::string& rec : side) {
        if (rec[0] == 'E') out.records.push_back(rec);
        if (rec[0] == 'S') {
            out.records.push_back(rec);
            ++rows;
        }
        // The T record is held back because it is rewritten below. If the side file has several,
        // the last one is used.
        if (rec[0] == 'T') held = rec;
    }
    Record t(tl, held);
    // Uses the number of S records just copied, not the count stored in the side file, so the
    // total matches what is in the merged file.
    t.setNumber("employees", rows);
    if (v == Variant::MA) {
        t.blank(2, 3);
        t.blank(27, kIcesaLength);
    } else {
        t.blank(13, 26);
    }
    // "T", "UTAX" (and "00") again, over whatever the side file held there.
    std::string bytes = t.bytes();
    // Must follow the blanking, which may clear constant columns. Field starts count from 1, hence
    // the minus one. A constant must be exactly as long as its field, or the replacement would
    // shift the columns after it.
    for (const Field& f : tl.fields)
        if (f.kind == FieldKind::Constant)
            bytes.replace(static_cast<size_t>(f.start - 1), static_cast<size_t>(f.length), f.constant);
    // Read again from the finished bytes, so the final record adds the amounts that are really in
    // the T record.
    const Record total(tl, bytes);
    out.records.push_back(bytes);

    Record fr(finalLayout(v));
    // Adds this employer to those kept. With two others of 10 and 5 employees and 3 rows here, the
    // record shows 18 employees and 3 employers.
    fr.setNumber("employees", employees + rows);
    fr.setNumber("employers", employers + 1);
    fr.setNumber("wages", wages + total.number("wages").value_or(0));
    if (v == Variant::TX) fr.setNumber("taxable", taxable + total.number("taxable").value_or(0));
    out.records.push_back(fr.bytes());
    return out;
}

// The number of other employers is padded to two digits, so 3 reads "03", while 120 stays as it
// is.
QString mergeQuestion(Variant v, int quarter, long long others) {
    const bool tx = v == Variant::TX;
    const QString q = QString::number(quarter);
    return QStringLiteral("A QTRWAGE.txt file for Q") + q + (tx ? QStringLiteral(" exists") : QStringLiteral(" exits")) +
           QStringLiteral(" and it contains wage information for ") + QString::number(others).rightJustified(2, u'0') +
           QStringLiteral(" other employer(s). This step will add this employer's information to this existing file.   "
                          "If you want to, you can ERASE the current content of the file, making this employer the first "
                          "(and only) employer in that file.  Do you want to ERASE and EMPTY the Q") +
           q +
           QStringLiteral("QTRWAGE.txt file now?  If you reply 'yes' the file will be cleared and the current employer "
                          "will be used to initialize the file. If you reply 'No' the current employer will be added to the ") +
           (tx ? QStringLiteral("exis.iting") : QStringLiteral("exsiting")) + QStringLiteral(" file.");
}

// Spells out the same name that quarterlyFileName gives, so the two must be changed together. The
// name to copy to depends on the state.
QString completionMessage(Variant v, int quarter) {
    return QStringLiteral("Create of external media file is complete.  The file name is Q") + QString::number(quarter) +
           QStringLiteral("QTRWAGE.txt and it has today's date. The file is in the current (OVAFT) directory.  Use this "
                          "step to copy/rename the file to ") +
           (v == Variant::MA ? QStringLiteral("QTRWAGE.TXT") : QStringLiteral("TWCWAGES.ICE")) +
           QStringLiteral(", which is the file name required by the state, and place it in the folder of your choice. You "
                          "can then forward the file to the state for processing. ");
}

QString saveDialogTitle(int quarter) {
    return QStringLiteral("Select folder for saving Q%1QTRWAGE.Txt File as QTRWAGE.TXT").arg(quarter);
}

// Every variant other than MA gets the Texas text, as does the file name in completionMessage, so
// a further variant would need its own case in both.
QString finalMessage(Variant v) {
    return v == Variant::MA ? QStringLiteral("WR-1 QTRWAGE Magnetic Media file creation process is complete.")
                            : QStringLiteral("Texas C3 QTRWAGE Magnetic Media file creation process is complete.");
}

}  // namespace ovaft::wagefile
