/*
 * Turns command-line bytes into Qt strings and paths, and sends all output through write_out.
 * write_out records the first failure on stdout, and any failure on stderr, in file-scope state.
 * finish_output has to run last: it flushes and closes stdout and turns that recorded state into
 * the exit status. load_database opens a database into a fresh model and prints its message.
 */
#include "cli_common.h"

#include "commands/file_commands.h"
#include "qt_text/latin1.h"
#include "storage/file_error.h"

#include <cerrno>

namespace gallopex::cli {

QStringList arguments_of(int argc, char* argv[]) {
    QStringList arguments;
    // Starts at 1 to drop the program's name. fromLatin1 maps each byte to one character, so
    // toLatin1 gives the bytes back unchanged.
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLatin1(argv[i]);
    return arguments;
}

std::string path_argument(const QString& argument) {
    return argument.toLatin1().toStdString();
}

namespace {

int output_error = 0;             // the errno of the first failed write to standard output
bool error_output_failed = false; // a message that did not reach standard error

} // namespace

void write_out(std::FILE* stream, std::string_view bytes) {
    // errno is cleared first so a stale value is not blamed; a short write that sets no errno is
    // recorded as EIO.
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size())
        return;
    // Only the first stdout failure is kept, and later ones do not replace it. Failures on streams
    // other than stdout and stderr are not recorded.
    if (stream == stdout && output_error == 0)
        output_error = errno != 0 ? errno : EIO;
    else if (stream == stderr)
        error_output_failed = true;
}

void write_out(std::FILE* stream, const QByteArray& bytes) {
    write_out(stream, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void print_utf8(std::FILE* stream, const std::string& text) {
    write_out(stream, utf8_to_qt(text).toLocal8Bit());
}

void print_skipped(const QString& command, const std::vector<SkippedFile>& skipped) {
    for (const SkippedFile& file : skipped)
        write_out(stderr, QStringLiteral("gallopex-cli %1: skipped %2: %3\n")
                              .arg(command, path_to_qt(file.path), to_qt(file.reason))
                              .toLocal8Bit());
}

void print_message(std::FILE* stream, const Message& message) {
    write_out(stream, message.text + "\n");
}

ExitStatus finish_output(ExitStatus status) {
    // The flush, the error flag and the close are each checked in turn, and the first failure
    // wins. Once stdout is closed, the report below goes straight to stderr with fwrite rather
    // than through write_out.
    errno = 0;
    if (std::fflush(stdout) != 0 && output_error == 0)
        output_error = errno != 0 ? errno : EIO;
    if (std::ferror(stdout) && output_error == 0)
        output_error = EIO;
    errno = 0;
    if (std::fclose(stdout) != 0 && output_error == 0)
        output_error = errno != 0 ? errno : EIO;
    // A problem or a notice that no one could read is no success either.
    if (output_error == 0)
        return error_output_failed ? ExitStatus::FileError : status;
    FileError error = file_error_from_errno(output_error);
    if (output_error == EBADF)
        error.description += " (the output is closed)";
    const std::string text = "Gallopex incurred a File Error (" + std::to_string(error.number) +
                             ")\nwhile writing the standard output.\n\n" + error.description + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
    return ExitStatus::FileError;
}

LoadedDatabase load_database(const std::string& path, std::FILE* error_stream) {
    LoadedDatabase loaded;
    loaded.model = std::make_unique<Model>();
    // The model is reset before opening. On failure it is released, so a caller never holds a
    // half-loaded model.
    reset_model(*loaded.model);
    const OpenResult result = open_database_file(*loaded.model, path);
    if (!result.loaded) {
        loaded.model.reset();
        loaded.status = result.not_recognised ? ExitStatus::NotRecognised : ExitStatus::FileError;
        // Failures go to `error_stream`, while the notice that comes with a successful load goes
        // to stderr.
        if (result.message)
            print_message(error_stream, *result.message);
        return loaded;
    }
    if (result.message)
        print_message(stderr, *result.message);
    loaded.status = ExitStatus::Done;
    return loaded;
}

} // namespace gallopex::cli
