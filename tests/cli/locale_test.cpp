// The command-line companion writes its numbers the same whatever the user's locale: a
// user whose locale writes 3,5 gets the same json, csv, report and rating as anyone else.
#include "comma_locale.h"
#include "files.h"
#include "sample_models.h"

#include "storage/database_file.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

using namespace gallopex;
using namespace gallopex::testing;

namespace {

// The program's standard output, run in the C locale or in the comma locale.
std::string output_of(const QStringList& arguments, bool comma) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", comma ? COMMA_LOCALE : "C.UTF-8");
    if (comma)
        environment.insert("LOCPATH", QString::fromStdString(comma_locale_folder()));
    process.setProcessEnvironment(environment);
    process.start(GALLOPEX_CLI, arguments);
    process.waitForFinished(60000);
    EXPECT_EQ(process.exitCode(), 0) << arguments.join(' ').toStdString();
    return process.readAllStandardOutput().toStdString();
}

} // namespace

TEST(CliLocale, OutputIsTheSameInACommaLocale) {
    if (comma_locale_folder().empty())
        GTEST_SKIP() << "no comma locale could be made here";
    TempDir dir;
    // Metric, with top weights such as 140.92 lb: decimals everywhere.
    ASSERT_EQ(write_database_file(dir / "db.gxd", *varied_model(12)), std::nullopt);
    const QString db = QString::fromStdString(dir / "db.gxd");
    for (const QStringList& arguments :
         {QStringList{"export", db, "--format", "json"},
          QStringList{"export", db, "--format", "csv"}, QStringList{"report", db},
          QStringList{"rate", "--form", "1,2,3", "--age", "5", "--top-weight", "139.92", "--weight",
                      "127.4", "--betting", "2", "--runners", "8", "--number", "3"}}) {
        const std::string plain = output_of(arguments, false);
        EXPECT_FALSE(plain.empty()) << arguments.join(' ').toStdString();
        EXPECT_EQ(output_of(arguments, true), plain) << arguments.join(' ').toStdString();
    }
}
