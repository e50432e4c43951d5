// What the subcommands share: exit statuses, loading a database as Open Database does,
// and writing the program's messages to the terminal.
#pragma once

#include "model/model.h"
#include "platform/message.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace gallopex::cli {

enum ExitStatus : int {
    EXIT_LOADED = 0,         // the database loaded (also with the "only loaded" notice)
    EXIT_NOT_RECOGNISED = 1, // not a database of ours
    EXIT_FILE_ERROR = 2,     // a File Error while reading or writing
    EXIT_USAGE = 64,         // bad arguments
};

// The arguments after the program's name. Names are bytes to the file system and need
// not be UTF-8, so each byte becomes one character (Latin-1): path_argument gives a path
// back exactly, and toLatin1() any argument as it was typed.
QStringList arguments_of(int argc, char* argv[]);

// Paths cross as the bytes the file system uses.
std::string path_argument(const QString& argument);

// Writes `bytes` unchanged to `stream`. Every output of the commands goes through here: a
// failed write to standard output or standard error is remembered for finish_output.
void write_out(std::FILE* stream, std::string_view bytes);
void write_out(std::FILE* stream, const QByteArray& bytes);

// Writes a message's text, bytes unchanged, and a line end.
void print_message(std::FILE* stream, const Message& message);

// Ends the run: flushes and closes standard output. When any write to it failed (a full
// disk, a file-size limit, a closed output), prints the File Error on stderr and returns
// EXIT_FILE_ERROR. A message that could not be written to standard error (a problem, a
// skipped file) returns EXIT_FILE_ERROR too; otherwise `status`.
int finish_output(int status);

// The parser's help with the usage line naming the subcommand ("gallopex-cli check ...").
QString help_text(const QCommandLineParser& parser, const QString& command);

// Prints "gallopex-cli <command>: <problem>" and the command's help on stderr.
int usage_error(const QCommandLineParser& parser, const QString& command, const QString& problem);

struct LoadedDatabase {
    int status = EXIT_FILE_ERROR;
    std::unique_ptr<Model> model; // set when status is EXIT_LOADED
};

// Reads `path` as Open Database does. Errors go to `error_stream`, the "only loaded the
// first" notice always to stderr.
LoadedDatabase load_database(const std::string& path, std::FILE* error_stream);

} // namespace gallopex::cli
