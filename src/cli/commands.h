// The commands of gallopex-cli, one file each: its entry in the command table (options,
// help, exit statuses) and the work it does.
#pragma once

#include "command_table.h"

namespace gallopex::cli {

Command backtest_command();
Command bets_command();
Command check_command();
Command export_command();
Command import_command();
Command model_command();
Command prices_command();
Command rate_command();
Command report_command();
Command season_command();
Command sheet_command();

} // namespace gallopex::cli
