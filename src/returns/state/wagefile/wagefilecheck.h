// Reading, checking and writing the record files of the state wage files.
// Every file is written under a temporary name in its folder, flushed, read
// back and checked against the field tables, and only then renamed over the
// old one; a file that fails the check is removed and the old one stays.
#pragma once

#include "returns/state/wagefile/wagefilefields.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ovaft::wagefile {

enum class FileKind { Transmitter, Side, Quarterly, NjEmployer, Wr30 };

struct FileType {
    FileKind kind;
    Variant variant = Variant::MA;  // the ICESA kinds only
};

struct Fault {
    int record = 0;  // 1-based
    int from = 0, to = 0;
    QString what;
};

// "The file Q1QTRWAGE.txt was not written: record 3, positions 9-12: ..."
QString faultMessage(const QString& fileName, const Fault& fault);

// Checks the bytes of a whole file: record lengths and CR LF, record order,
// constants, digits, and the counts and totals that the records carry.
std::optional<Fault> checkFile(const std::string& bytes, FileType type);

// Reading side files, one record at a time like the dialogs do.
enum ReadStatus { OpenFailed = -1, ReadOk = 0, FileMissing = 3, InvalidPath = 4, NoRecord = 5 };
struct FirstRecord {
    int status = NoRecord;
    std::string record;  // CR LF removed, blank-padded to the length
};
FirstRecord readFirstRecord(const std::filesystem::path& path, int length);
// All records of a file, each without its CR LF and padded with blanks to
// `length`; empty for a missing file.
std::vector<std::string> readRecords(const std::filesystem::path& path, int length);

struct WriteOptions {
    int failAtRecord = -1;  // makes the write of that record (0-based) fail, as a full disk would
};

struct WriteResult {
    enum Outcome { Written, WriteFailed, Refused } outcome = Written;
    int failedRecord = -1;  // WriteFailed: the record whose write failed (0-based)
    QString message;        // Refused: the check's message
    bool ok() const { return outcome == Written; }
};

// Writes `records` (without line ends) as the file at `path`.
WriteResult writeRecordFile(const std::filesystem::path& path, FileType type, const std::vector<std::string>& records,
                            const WriteOptions& options = {});

// Copies a checked file to `target` the same safe way (the copy step).
WriteResult copyRecordFile(const std::filesystem::path& source, const std::filesystem::path& target, FileType type,
                           int length);

}  // namespace ovaft::wagefile
