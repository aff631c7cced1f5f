// The New Jersey WR-30 file and the employer record it is built from.
#pragma once

#include "returns/state/wagefile/icesa.h"

namespace ovaft::wagefile {

struct NjFrame {
    QString njId, name, street, city, state, zip, authorization;
};

struct NjRow {
    QString ssn, name;  // the name as the New Jersey report formats it
    QString last, first;
    Money wages;
    int weeksTenths = 0;
};

struct NjReport {
    QString taxId;
    int quarter = 1;     // 1..5
    QString reportDate;  // mm/dd/yy
    std::vector<NjRow> rows;
};

QString njEmployerFileName(const QString& taxId);  // "A" + tax ID + ".txt"
QString wr30FileName(const QString& authorization);  // "MR" + number + ".TXT"

NjFrame njDefaults(const QString& taxId, const QString& name, const QString& street, const QString& city,
                   const QString& state, const QString& zip, const QString& zip4);
NjFrame njFrameFromRecord(const std::string& record);
// The message that stops the create button, if any.
std::optional<QString> njFrameProblem(const NjFrame& frame, const QString& taxId);

std::string buildNjEmployer(const NjFrame& frame);
// M and one B per row; whole weeks (the tenths dropped).
Built buildWr30(const NjFrame& frame, const NjReport& report);

QString njCompletionMessage(const QString& authorization);

}  // namespace ovaft::wagefile
