#include "cli_common.h"

#include "qt_text/latin1.h"
#include "storage/file_commands.h"

namespace gallopex::cli {

std::string path_argument(const QString& argument) {
    return path_from_qt(argument);
}

void print_message(std::FILE* stream, const Message& message) {
    std::fwrite(message.text.data(), 1, message.text.size(), stream);
    std::fputc('\n', stream);
}

QString help_text(const QCommandLineParser& parser, const QString& command) {
    QString text = parser.helpText();
    // Qt names the program file in the usage line; name the command as it is typed.
    const qsizetype options = text.indexOf(" [options]");
    if (text.startsWith("Usage: ") && options > 0)
        text.replace(7, options - 7, "gallopex-cli " + command);
    return text;
}

int usage_error(const QCommandLineParser& parser, const QString& command, const QString& problem) {
    const QByteArray text = QStringLiteral("gallopex-cli %1: %2\n\n%3")
                                .arg(command, problem, help_text(parser, command))
                                .toLocal8Bit();
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stderr);
    return EXIT_USAGE;
}

LoadedDatabase load_database(const std::string& path, std::FILE* error_stream) {
    LoadedDatabase loaded;
    loaded.model = std::make_unique<Model>();
    reset_model(*loaded.model);
    const OpenResult result = open_database_file(*loaded.model, path);
    if (!result.loaded) {
        loaded.model.reset();
        loaded.status = result.not_recognised ? EXIT_NOT_RECOGNISED : EXIT_FILE_ERROR;
        if (result.message)
            print_message(error_stream, *result.message);
        return loaded;
    }
    if (result.message)
        print_message(stderr, *result.message);
    loaded.status = EXIT_LOADED;
    return loaded;
}

} // namespace gallopex::cli
