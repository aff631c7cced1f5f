// For the tests of whole databases on the server: a fingerprint of every
// table that two engines give alike, and many pay records made quickly.
#pragma once

#include "data/bulk.h"
#include "data/database.h"
#include "pgserver.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace backuptest {

// A new empty database on the test server (empty when it cannot be made).
inline QString serverDatabase() {
    try {
        return ovaft::testing::PgServer::shared().createDatabase();
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
        return {};
    }
}

// Per table: its row count and a digest of every value with its kind, in
// storage order ("SELECT *" on the server leaves out the rowid column it
// keeps). Two databases with equal digests hold the same tables value for
// value, whatever their engines.
struct TableDigest {
    qint64 rows = 0;
    QByteArray digest;
    bool operator==(const TableDigest&) const = default;
};
inline void PrintTo(const TableDigest& d, std::ostream* os) { *os << d.rows << " rows " << d.digest.toHex().left(12).toStdString(); }

inline std::map<QString, TableDigest> tableDigests(const QString& location) {
    using namespace ovaft;
    std::map<QString, TableDigest> out;
    data::Database db = data::Database::open(location);
    data::Bulk bulk(db);
    std::string row;
    for (const data::Table& t : data::allTables()) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        auto rows = bulk.query(QStringLiteral("SELECT * FROM ") + t.name + QStringLiteral(" ORDER BY rowid"), &t);
        qint64 n = 0;
        while (rows->next()) {
            row.clear();
            const data::BulkRow& r = rows->row();
            for (int i = 0; i < r.size(); ++i) {
                const data::Cell& c = r.cell(i);
                row += static_cast<char>('0' + static_cast<int>(c.kind));
                if (c.kind == data::CellKind::Integer) row += std::to_string(c.integer);
                else if (c.kind == data::CellKind::Real) row += std::to_string(c.real);
                else row.append(c.bytes);
                row += '\x1f';
            }
            hash.addData(QByteArrayView(row.data(), static_cast<qsizetype>(row.size())));
            ++n;
        }
        // The column names too, in their order: a lost column is a difference.
        hash.addData(rows->shape().names().join(u',').toUpper().toUtf8());
        out[t.name] = {n, hash.result()};
    }
    return out;
}

// `employees` x `perEmployee` pay records (employees 5001 on), every column
// filled through the bulk path: texts with blanks, quotes, tabs, newlines,
// backslashes and accents cut to their widths, empty texts beside nulls,
// amounts past 32 bits and below zero.
inline void addPayRecords(const QString& location, int employees, int perEmployee) {
    using namespace ovaft;
    static const char* const texts[] = {"O'Brien", "tab\there", "back\\slash", "two\nlines", "", " ",
                                        "\\N",     "Müller €", "a\\tb",       "Y",          "N", "X"};
    const data::Table& pr = data::table(QStringLiteral("PR"));
    data::Database db = data::Database::open(location);
    data::Bulk bulk(db);
    data::Transaction tx = db.transaction();
    auto w = bulk.insert(pr);
    const data::RowShape& shape = w->shape();
    const QDate first(2021, 1, 1);
    for (int e = 0; e < employees; ++e) {
        for (int d = 0; d < perEmployee; ++d) {
            data::RowBuffer& row = w->row();
            const int seed = e * perEmployee + d;
            for (int i = 0; i < shape.size(); ++i) {
                const data::Column& c = *shape.column(i);
                const int k = seed * 31 + i * 7;
                if (c.name == QLatin1String("EENO")) row.set(i, 5001LL + e);
                else if (c.name == QLatin1String("PDATE")) row.set(i, first.addDays(d * 3));
                else if (k % 23 == 0) row.setNull(i);
                else if (c.type == data::ColumnType::Date) row.set(i, first.addDays(k % 500));
                else if (c.type == data::ColumnType::Text || c.type == data::ColumnType::Flag ||
                         c.type == data::ColumnType::Mark)
                    row.setText(i, texts[static_cast<size_t>(k) % std::size(texts)]);
                else if (c.type == data::ColumnType::Money) row.set(i, (k % 3 ? 1LL : -1LL) * (12345678901LL + k));
                else row.set(i, static_cast<long long>(k % 10000));
            }
            w->write();
        }
    }
    w.reset();
    tx.commit();
}

}  // namespace backuptest
