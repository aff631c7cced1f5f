#include "returns/federal/annualcommon.h"

#include "core/dates.h"

namespace ovaft::returns {

std::optional<EmployerHeading> readEmployerHeading(data::Database& db, int employer) {
    const auto row = db.selectOne(QStringLiteral("SELECT * FROM ER WHERE RNO = ") + QString::number(employer), {},
                                  QStringLiteral("ER"), QStringLiteral("Reading the employer"));
    if (!row) return std::nullopt;
    EmployerHeading h;
    const auto t = [&](const char* c) { return row->text(QString::fromLatin1(c)).trimmed(); };
    h.number = employer;
    h.name = t("N1");
    h.tradeName = t("N2");
    h.suite = t("ADDR1");
    h.street = t("STR");
    h.city = t("CITY");
    h.state = t("ST_STATE");
    h.zip = t("ZIP");
    if (h.zip.isEmpty()) h.zip = QStringLiteral("00000");
    h.zip4 = t("ZIP4");
    h.signerName = t("SNAME");
    h.signerTitle = t("STITLE");
    h.signerPhone = t("CPHONE");
    h.ein = t("TID");
    h.einKind = t("IDT");
    h.type = t("TPYR");
    h.stateCode = h.state;
    h.suiWageBase = row->money(QStringLiteral("ER_SUI_UPL"));
    return h;
}

ReturnParties startingParties(const ProgramValues& v, const EmployerHeading& er) {
    ReturnParties p;
    p.designee = {true, v.designeeName.trimmed(), v.designeePhone.trimmed(), v.designeePin.trimmed()};
    p.signer = {true, er.signerName, er.signerTitle, QDate(), er.signerPhone};
    p.preparer.on = true;
    p.preparer.firmName = v.preparerFirmName.trimmed();
    p.preparer.name = v.preparerName.trimmed();
    p.preparer.street = v.preparerStreet.trimmed();
    p.preparer.city = v.preparerCity.trimmed();
    p.preparer.state = v.preparerState.trimmed();
    p.preparer.zip = v.preparerZip.trimmed();
    p.preparer.phone = v.preparerPhone.trimmed();
    p.preparer.ein = v.preparerEin.trimmed();
    p.preparer.ssnOrPtin = v.preparerSsnOrPtin.trimmed();
    p.preparer.selfEmployed = v.preparerSelfEmployed.trimmed() == QLatin1String("Y") ||
                              v.preparerSelfEmployed.trimmed() == QLatin1String("X");
    return p;
}

QDate storedDate(const data::Row& row, const QString& column) {
    const QDate d = row.date(column);
    return meansNoDate(d) ? QDate() : d;
}

QDate dateToStore(const QDate& d) { return meansNoDate(d) ? QDate(1940, 1, 1) : d; }

QString jsonString(const QString& text) {
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"': out += QStringLiteral("\\\""); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20) out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else out += c;
        }
    }
    return out + QLatin1Char('"');
}

JsonObject& JsonObject::add(const QString& key, Money amount) {
    members_.emplace_back(key, jsonString(amount.toString(2)));
    return *this;
}
JsonObject& JsonObject::add(const QString& key, bool on) {
    members_.emplace_back(key, on ? QStringLiteral("true") : QStringLiteral("false"));
    return *this;
}
JsonObject& JsonObject::add(const QString& key, int number) {
    members_.emplace_back(key, QString::number(number));
    return *this;
}
JsonObject& JsonObject::add(const QString& key, const QString& text) {
    members_.emplace_back(key, jsonString(text));
    return *this;
}
// Nested values are rendered when the text is made, so keep them marked.
JsonObject& JsonObject::add(const QString& key, const JsonObject& object) {
    members_.emplace_back(key, QStringLiteral("\x01") + object.text(-1));
    return *this;
}
JsonObject& JsonObject::add(const QString& key, const std::vector<JsonObject>& array) {
    QString packed = QStringLiteral("\x02");
    for (const JsonObject& o : array) packed += o.text(-1) + QLatin1Char('\x03');
    members_.emplace_back(key, packed);
    return *this;
}

namespace {
// Objects are kept compact (indent -1) until the outermost one lays them out.
QString reindent(const QString& compact, int indent);
}

QString JsonObject::text(int indent) const {
    if (indent < 0) {
        // Compact form with the nested markers resolved.
        QString out = QStringLiteral("{");
        bool first = true;
        for (const auto& [k, v] : members_) {
            if (!first) out += QLatin1Char(',');
            first = false;
            out += jsonString(k) + QLatin1Char(':');
            if (v.startsWith(QLatin1Char('\x01'))) {
                out += v.mid(1);
            } else if (v.startsWith(QLatin1Char('\x02'))) {
                const QStringList items = v.mid(1).split(QLatin1Char('\x03'), Qt::SkipEmptyParts);
                out += QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
            } else {
                out += v;
            }
        }
        return out + QLatin1Char('}');
    }
    return reindent(text(-1), indent);
}

namespace {
QString reindent(const QString& compact, int indent) {
    QString out;
    int level = indent;
    bool inString = false;
    const auto newline = [&] { out += QLatin1Char('\n') + QString(level * 2, u' '); };
    for (qsizetype i = 0; i < compact.size(); ++i) {
        const QChar c = compact[i];
        if (inString) {
            out += c;
            if (c == u'\\') out += compact[++i];
            else if (c == u'"') inString = false;
            continue;
        }
        switch (c.unicode()) {
        case '"': inString = true; out += c; break;
        case '{':
        case '[':
            out += c;
            if (i + 1 < compact.size() && (compact[i + 1] == u'}' || compact[i + 1] == u']')) {
                out += compact[++i];
                break;
            }
            ++level;
            newline();
            break;
        case '}':
        case ']': --level; newline(); out += c; break;
        case ',': out += c; newline(); break;
        case ':': out += QStringLiteral(": "); break;
        default: out += c;
        }
    }
    return out;
}
}  // namespace

JsonObject partiesJson(const ReturnParties& p) {
    JsonObject d;
    d.add(QStringLiteral("on"), p.designee.on).add(QStringLiteral("name"), p.designee.name)
        .add(QStringLiteral("phone"), p.designee.phone).add(QStringLiteral("pin"), p.designee.pin);
    JsonObject s;
    s.add(QStringLiteral("on"), p.signer.on).add(QStringLiteral("name"), p.signer.name)
        .add(QStringLiteral("title"), p.signer.title)
        .add(QStringLiteral("date"), p.signer.date.isValid() ? formatShortDate(p.signer.date) : QString())
        .add(QStringLiteral("phone"), p.signer.phone);
    const PaidPreparer& r = p.preparer;
    JsonObject pp;
    pp.add(QStringLiteral("on"), r.on).add(QStringLiteral("firm_name"), r.firmName).add(QStringLiteral("name"), r.name)
        .add(QStringLiteral("street"), r.street).add(QStringLiteral("city"), r.city).add(QStringLiteral("state"), r.state)
        .add(QStringLiteral("zip"), r.zip)
        .add(QStringLiteral("date"), r.date.isValid() ? formatShortDate(r.date) : QString())
        .add(QStringLiteral("phone"), r.phone).add(QStringLiteral("ein"), r.ein)
        .add(QStringLiteral("ssn_or_ptin"), r.ssnOrPtin).add(QStringLiteral("self_employed"), r.selfEmployed);
    JsonObject out;
    out.add(QStringLiteral("designee"), d).add(QStringLiteral("signer"), s).add(QStringLiteral("paid_preparer"), pp);
    return out;
}

}  // namespace ovaft::returns
