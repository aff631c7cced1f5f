// Runs a restore in a process of its own and kills itself, without any
// chance to clean up, once a given number of pay records have been added.
#include "backup/backupset.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

namespace {
class Quiet : public ovaft::backup::FrontEnd {
public:
    void show(const ovaft::backup::Message& m) override { std::fprintf(stderr, "%s\n", qPrintable(m.text)); }
    bool ask(const ovaft::backup::Message&) override { return true; }
};
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: restore_helper DB TEMPFOLDER EMPLOYER.RST KILL_AFTER_PR_ROWS\n");
        return 2;
    }
    const qint64 killAfter = args[4].toLongLong();
    ovaft::backup::RestoreJob job;
    job.databasePath = args[1];
    job.tempFolder = args[2];
    job.restorePath = args[3];
    job.afterRow = [killAfter](const QString& table, qint64 rows) {
        if (table == QLatin1String("PR") && rows == killAfter) std::raise(SIGKILL);
    };
    Quiet ui;
    const auto r = ovaft::backup::restoreDatabase(job, ui);
    return r.outcome == ovaft::backup::Outcome::Completed ? 0 : 1;
}
