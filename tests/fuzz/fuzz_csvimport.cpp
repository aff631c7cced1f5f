// The CSV reader with every check of the imports behind it: a made-up file
// is imported (checked and computed, never committed) into a database that
// holds two employers and three employees. The first byte chooses the kind
// of file: employers, employees or pay records. Any outcome is fine but a
// crash, undefined behaviour, or an import that changes the database.
#include "interchange/csv/csvimport.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>

using namespace ovaft;

namespace {

struct Fixture {
    QTemporaryDir dir;
    ProgramValues values;
    std::optional<data::Database> db;
    csv::ImportOptions options;
    qint64 rowsBefore = 0;
};

qint64 rowsOf(data::Database& db) {
    qint64 n = 0;
    for (const char* t : {"ER", "EE", "PR", "NextID"})
        n += db.scalar(QStringLiteral("SELECT count(*) FROM ") + QString::fromLatin1(t)).toLongLong();
    return n + db.scalar(QStringLiteral("SELECT NextRNO * 10000 + NextENo FROM NextID")).toLongLong();
}

Fixture& fixture() {
    static Fixture* f = [] {
        auto* made = new Fixture;
        fillProgramValues(made->values);
        const QString path = made->dir.filePath(QStringLiteral("fuzz.mdb"));
        data::createDeliveredDatabase(path);
        made->db.emplace(data::Database::open(path));
        made->options.values = &made->values;
        made->options.today = QDate(2022, 4, 15);
        const auto load = [&](csv::ImportKind kind, const char* text) {
            const csv::ImportReport r = csv::importCsv(*made->db, kind, csv::parseCsv(QByteArray(text)), made->options);
            if (!r.ok()) {
                std::fprintf(stderr, "fixture: %s\n", qPrintable(csv::issueText(r.errors.front())));
                std::abort();
            }
        };
        load(csv::ImportKind::Employers,
             "N1,TID,STR,ST_STATE,STFILE_1,ER_SIT_FLG,EE_SIT_FLG,ER_SDI_FLG,EE_SDI_FLG,EE_SDI_PCT,EE_SDI_UPL\n"
             "Lone Star Supply,111111111,1 Main St,TX,TX,,,,,,\n"
             "Garden State Co,222222222,2 Shore Rd,NJ,NJ,Y,Y,Y,Y,0.0047,138200\n");
        load(csv::ImportKind::Employees,
             "ERNO,LN,FN,SSN,SEX,TIPS_FLAG\n1,Weekly,Pat,123456789,,Y\n1,Other,Sam,234567890,,N\n"
             "2,Coast,Lee,345678901,F,N\n");
        load(csv::ImportKind::Pay, "EENO,PDATE,PP_FIT\n1,01/08/21,500.00\n3,01/08/21,700.00\n");
        made->options.checkOnly = true;
        made->rowsBefore = rowsOf(*made->db);
        return made;
    }();
    return *f;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);  // the database driver is a plugin
    (void)fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 64 * 1024) return 0;
    Fixture& f = fixture();
    const auto kind = static_cast<csv::ImportKind>(data[0] % 3);
    const csv::CsvContent content =
        csv::parseCsv(QByteArray(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1)));
    const csv::ImportReport report = csv::importCsv(*f.db, kind, content, f.options);
    for (const csv::ImportIssue& e : report.errors) (void)csv::issueText(e);
    (void)report.summary();
    if (rowsOf(*f.db) != f.rowsBefore) __builtin_trap();  // a check must never store
    return 0;
}
