// Runs the gallopex-cli program itself, as a user's shell or script would.
#pragma once

#include <QProcess>
#include <QStringList>

#include <string>

namespace gallopex::testing {

struct CliRun {
    int status = -1; // the exit status; -1 when the program crashed or hung
    std::string out;
    std::string err;
};

inline CliRun cli(const QStringList& arguments) {
    QProcess process;
    process.start(GALLOPEX_CLI, arguments);
    process.waitForFinished(60000);
    CliRun run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

} // namespace gallopex::testing
