// Runs the gallopex-cli program built beside the tests and keeps what it printed.
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

namespace gallopex::testing {

// A path or text of the tests as an argument of the program.
inline QString q(const std::string& path) {
    return QString::fromStdString(path);
}

struct CliRun {
    int status = -1; // -1 when the program did not end normally
    std::string out;
    std::string err;
};

// Runs `program`; one that has not finished after `seconds` is killed (status -1).
inline CliRun run_process(const QString& program, const QStringList& arguments, int seconds = 60) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(seconds * 1000)) {
        process.kill();
        process.waitForFinished();
    }
    CliRun run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

// The JSON object the program printed; a text that is not JSON fails the test.
inline QJsonObject json_of(const std::string& text) {
    QJsonParseError error;
    const QJsonObject object =
        QJsonDocument::fromJson(QByteArray::fromStdString(text), &error).object();
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
    return object;
}

inline CliRun cli(const QStringList& arguments, int seconds = 60) {
    return run_process(GALLOPEX_CLI, arguments, seconds);
}

} // namespace gallopex::testing
