// The subcommands of gallopex-cli. Each takes the arguments that follow its name and
// returns the program's exit status; each lives in its own file.
#pragma once

#include <QStringList>

namespace gallopex::cli {

int run_check(const QStringList& arguments);
int run_export(const QStringList& arguments);
int run_import(const QStringList& arguments);
int run_rate(const QStringList& arguments);
int run_report(const QStringList& arguments);
int run_season(const QStringList& arguments);

} // namespace gallopex::cli
