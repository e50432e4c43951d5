// Runs the gallopex-cli program built beside the tests and keeps what it printed.
#pragma once

#include <QProcess>
#include <QStringList>

#include <string>

namespace gallopex::testing {

struct CliRun {
    int status = -1; // -1 when the program did not end normally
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
