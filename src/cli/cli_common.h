// What the commands share: arguments as bytes, loading a database as Open Database does,
// and writing the program's output and messages to the terminal.
#pragma once

#include "exit_status.h"

#include "commands/season_reading.h"
#include "model/model.h"
#include "platform/message.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace gallopex::cli {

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

// Writes text for people in UTF-8 (the import's problems and preview, the exchange file's
// problems) in the terminal's encoding.
void print_utf8(std::FILE* stream, const std::string& text);

// Each file a command skipped, on stderr: "gallopex-cli COMMAND: skipped PATH: REASON".
void print_skipped(const QString& command, const std::vector<SkippedFile>& skipped);

// Writes a message's text, bytes unchanged, and a line end.
void print_message(std::FILE* stream, const Message& message);

// Ends the run: flushes and closes standard output. When any write to it failed (a full
// disk, a file-size limit, a closed output), prints the File Error on stderr and returns
// ExitStatus::FileError. A message that could not be written to standard error (a problem,
// a skipped file) is a File Error too; otherwise `status`.
ExitStatus finish_output(ExitStatus status);

struct LoadedDatabase {
    ExitStatus status = ExitStatus::FileError;
    std::unique_ptr<Model> model; // set when status is ExitStatus::Done
};

// Reads `path` as Open Database does. Errors go to `error_stream`, the "only loaded the
// first" notice always to stderr.
LoadedDatabase load_database(const std::string& path, std::FILE* error_stream);

} // namespace gallopex::cli
