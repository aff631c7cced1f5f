// Runs a pay import in a process of its own and kills itself, without any
// chance to clean up, once a given number of records have been stored.
#include "interchange/csv/csvimport.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

namespace {
class KillAt : public ovaft::ProgressSink {
public:
    explicit KillAt(qint64 at) : at_(at) {}
    void begin(const QString& what, std::int64_t) override {
        storing_ = what == QLatin1String("Computing and storing pay records");
    }
    void advance(std::int64_t done) override {
        if (storing_ && at_ > 0 && done >= at_) std::raise(SIGKILL);
    }
    void finish() override {}

private:
    qint64 at_;
    bool storing_ = false;
};
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: import_helper DB PAY.CSV KILL_AFTER_RECORDS\n");
        return 2;
    }
    KillAt sink(args[3].toLongLong());
    ovaft::csv::ImportOptions options;
    options.progress = &sink;
    ovaft::data::Database db = ovaft::data::Database::open(args[1]);
    const auto report = ovaft::csv::importFile(db, ovaft::csv::ImportKind::Pay, args[2], options);
    for (const auto& issue : report.errors) std::fprintf(stderr, "%s\n", qPrintable(ovaft::csv::issueText(issue)));
    return report.errors.empty() ? 0 : 1;
}
