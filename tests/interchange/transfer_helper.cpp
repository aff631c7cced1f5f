// Runs a transfer in a process of its own and kills itself, without any
// chance to clean up, after a given step inside the transaction.
#include "interchange/transfer.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

namespace {
class Quiet : public ovaft::interchange::FrontEnd {
public:
    void show(const ovaft::MessageText& m) override { std::fprintf(stderr, "%s\n", qPrintable(m.text)); }
    bool ask(const ovaft::MessageText&) override { return true; }
};
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: transfer_helper DB LASTYEARCOPY KILL_AFTER_STEP\n");
        return 2;
    }
    ovaft::fillProgramValues(ovaft::programValues());
    const int killAfter = args[3].toInt();
    ovaft::interchange::TransferJob job;
    job.databasePath = args[1];
    job.lastYearCopy = args[2];
    job.values = ovaft::programValues();
    job.afterStep = [killAfter](int step) {
        if (step == killAfter) std::raise(SIGKILL);
    };
    Quiet ui;
    return ovaft::interchange::transferFromLastYear(job, ui).outcome == ovaft::interchange::TransferOutcome::Completed ? 0 : 1;
}
