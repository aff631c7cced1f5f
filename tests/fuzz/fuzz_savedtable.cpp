// The reader of a backup set's saved tables, on damaged and made-up files:
// every file is read to its end or refused with SavedTableError; nothing
// else may happen. Inputs whose first byte is odd get the digest the writer
// would have put at the end, so the checks after it are reached as well.
#include "backup/savedtable.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace ovaft::backup;

namespace {

QString filePath() {
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("TABLE.RST"));
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    QByteArray bytes(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    if (data[0] & 1) bytes += QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    {
        QFile f(filePath());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) std::abort();
    }
    try {
        SavedTableReader reader(filePath());
        QVariantList values;
        const size_t columns = reader.header().columns.size();
        while ((data[0] & 2) ? reader.skip() : reader.next(values)) {
            if (!(data[0] & 2) && static_cast<size_t>(values.size()) != columns) __builtin_trap();
        }
    } catch (const SavedTableError&) {
    }
    (void)checkSavedFile(filePath(), (data[0] & 4) != 0);
    (void)looksLikeSavedTable(filePath());
    return 0;
}
