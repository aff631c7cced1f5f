// Runs the ovaft-cli program and collects what it said.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace ovaft::testing {

// What one run gave back. A status of -1 means that there is no exit code to report.
struct Outcome {
    int status = -1;
    QString out, err;
};

inline Outcome run(const QStringList& args, const QString& program = QStringLiteral(OVAFT_CLI_PATH)) {
    QProcess p;
    p.start(program, args);
    Outcome r;
    // False when the program could not be started or ran longer than two minutes; the status then
    // stays -1 and both texts stay empty.
    if (!p.waitForFinished(120000)) return r;
    // A crash also counts as -1, but its output is still collected below.
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// examples/load.sh into a new database at `db`.
inline Outcome loadSample(const QString& db) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Tells the script which program to run, so that the sample is loaded by the build under test.
    env.insert("OVAFT_CLI", QStringLiteral(OVAFT_CLI_PATH));
    p.setProcessEnvironment(env);
    p.start("sh", {QStringLiteral(OVAFT_EXAMPLES_DIR) + "/load.sh", db});
    Outcome r;
    if (!p.waitForFinished(300000)) return r;
    r.status = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

}  // namespace ovaft::testing
