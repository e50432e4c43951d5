#include "platform_qt/qt_platform.h"

#include "platform_qt/file_dialog_helpers.h"
#include "platform_qt/help_viewer.h"
#include "platform_qt/options_path.h"
#include "platform_qt/qt_page_output.h"
#include "platform_qt/sound_loader.h"
#include "platform_qt/text_editor.h"
#include "qt_text/latin1.h"
#include "storage/file_path.h"
#include "storage/regular_file.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace gallopex {

namespace {

QMessageBox::Icon qt_icon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

bool folder_writable(const QString& folder) {
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

// A build tree or a portable copy carries its data beside the program; an installed
// program finds it under <prefix>/share/gallopex instead.
bool installed_program() {
    return installed_layout(path_from_qt(executable_folder()));
}

// The message's text, its file name shown as the file manager shows it.
QString message_text(const Message& message) {
    if (!message.file_name || message.file_name->start > message.text.size())
        return to_qt(message.text);
    const std::string& text = message.text;
    const std::size_t start = message.file_name->start;
    const std::size_t end = std::min(text.size(), start + message.file_name->size);
    return to_qt(text.substr(0, start)) + path_to_qt(text.substr(start, end - start)) +
           to_qt(text.substr(end));
}

} // namespace

QString executable_folder() {
    return QCoreApplication::applicationDirPath();
}

QtPlatform::QtPlatform() = default;
QtPlatform::~QtPlatform() = default;

// --- Dialogs ---------------------------------------------------------------------------

MessageAnswer QtPlatform::show_message(const Message& message) {
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    if (message.buttons == MessageButtons::YesNo)
        buttons = QMessageBox::Yes | QMessageBox::No;
    else if (message.buttons == MessageButtons::YesNoCancel)
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    const QPointer<QWidget> owner = calling_window();
    QMessageBox box(qt_icon(message.icon), to_qt(message.title), message_text(message), buttons,
                    owner);
    // Messages quote names such as "<No Name>", which must not be taken for markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(message.buttons == MessageButtons::Ok ? QMessageBox::Ok
                                                               : QMessageBox::Yes);
    const int answer = box.exec();
    // The keyboard goes back to the window the message came from, where the caller may
    // put it into a box. Without a window manager nobody else gives it back.
    if (owner && owner->isVisible())
        owner->activateWindow();
    switch (answer) {
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    default:
        // Closing a question's box without an answer is No; with Cancel offered, Cancel.
        if (message.buttons == MessageButtons::YesNoCancel)
            return MessageAnswer::Cancel;
        return message.buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
    }
}

FileDialogResult QtPlatform::file_dialog(const FileDialogRequest& request, bool save) {
    QFileDialog dialog(calling_window(), to_qt(request.title));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = qt_name_filters(to_qt(request.filter));
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    QString suffix = to_qt(request.default_extension);
    if (suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    dialog.setDefaultSuffix(suffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwrite_prompt);

    const InitialLocation start = initial_location(path_to_qt(request.initial_name));
    QString folder = start.folder;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    dialog.setDirectory(folder);
    if (!start.file_name.isEmpty())
        dialog.selectFile(start.file_name);

    FileDialogResult result;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        result.outcome = DialogOutcome::Cancelled;
        return result;
    }
    QString path = dialog.selectedFiles().constFirst();
    // A platform dialog may hand back the name as typed.
    const QString completed = with_default_extension(path, suffix);
    if (save && completed != path) {
        path = completed;
        if (request.overwrite_prompt && QFileInfo::exists(path)) {
            QMessageBox box(QMessageBox::Warning, to_qt(request.title),
                            QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                .arg(QFileInfo(path).fileName()),
                            QMessageBox::Yes | QMessageBox::No, calling_window());
            box.setTextFormat(Qt::PlainText);
            box.setDefaultButton(QMessageBox::No);
            if (box.exec() != QMessageBox::Yes) {
                result.outcome = DialogOutcome::Cancelled;
                return result;
            }
        }
    } else if (!save && !QFileInfo::exists(path) && QFileInfo::exists(completed)) {
        path = completed;
    }
    result.outcome = DialogOutcome::Accepted;
    result.path = path_from_qt(path);
    return result;
}

FileDialogResult QtPlatform::open_file_dialog(const FileDialogRequest& request) {
    return file_dialog(request, false);
}

FileDialogResult QtPlatform::save_file_dialog(const FileDialogRequest& request) {
    return file_dialog(request, true);
}

PrinterChoice QtPlatform::choose_printer() {
    PrinterChoice choice;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The job's name in the print queue, and the file name offered when printing to PDF.
    printer->setDocName(QStringLiteral("Gallopex"));
    QPrintDialog dialog(printer.get(), calling_window());
    // One page is printed whole: no page range, current page or selection. Printing to a
    // PDF file stays, as Qt's dialog offers it among the printers.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    if (dialog.exec() != QDialog::Accepted) {
        choice.outcome = DialogOutcome::Cancelled;
        return choice;
    }
    if (!printer->isValid()) {
        choice.outcome = DialogOutcome::Failed;
        choice.error = from_qt(
            QStringLiteral("The printer \"%1\" is not available.").arg(printer->printerName()));
        return choice;
    }
    // Printing to a file writes nothing but a regular file: a pipe there would hold the
    // program until something read it, a device would take the document.
    const QString file = printer->outputFileName();
    if (!file.isEmpty()) {
        if (const auto refused = special_file_error(path_from_qt(file))) {
            choice.outcome = DialogOutcome::Failed;
            choice.error = refused->description;
            return choice;
        }
    }
    choice.outcome = DialogOutcome::Accepted;
    choice.page = std::make_unique<QtPageOutput>(std::move(printer));
    return choice;
}

FileDialogResult QtPlatform::choose_folder(const std::string& title,
                                           const std::string& initial_folder) {
    QString start = path_to_qt(initial_folder);
    if (start.isEmpty() || !QFileInfo(start).isDir())
        start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = QFileDialog::getExistingDirectory(calling_window(), to_qt(title), start);
    FileDialogResult result;
    result.outcome = folder.isEmpty() ? DialogOutcome::Cancelled : DialogOutcome::Accepted;
    result.path = path_from_qt(folder);
    return result;
}

std::unique_ptr<PageOutput> QtPlatform::pdf_page(const std::string& path) {
    return QtPageOutput::to_pdf(path_to_qt(path));
}

// --- Settings --------------------------------------------------------------------------

namespace {

// "season.ini" beside the options file: a copy of the program that keeps its options in
// its own folder keeps these there too.
QString settings_file(const std::string& options_file) {
    return path_to_qt(path_in(folder_of(options_file), "season.ini"));
}

// A settings file that is there but is no regular file (a pipe would hold the reading for
// ever, a folder cannot be written) is passed over: no settings are read or kept.
bool usable(const QString& file) {
    return !special_file_error(path_from_qt(file));
}

} // namespace

std::optional<std::string> QtPlatform::setting(const std::string& key) {
    const QString file = settings_file(options_file_path());
    if (!usable(file))
        return std::nullopt;
    const QSettings settings(file, QSettings::IniFormat);
    const QVariant value = settings.value(to_qt(key));
    if (!value.isValid())
        return std::nullopt;
    // Values are stored as the bytes they stand for (paths), Latin-1 one for one.
    return from_qt(value.toString());
}

void QtPlatform::store_setting(const std::string& key, const std::string& value) {
    const QString file = settings_file(options_file_path());
    if (!usable(file))
        return;
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(to_qt(key), to_qt(value));
}

// --- Help ------------------------------------------------------------------------------

HelpViewer& QtPlatform::help() {
    if (!help_) {
        const QString folder = path_to_qt(data_folder());
        help_ =
            std::make_unique<HelpViewer>(QDir(folder).filePath(QStringLiteral("glpx.hlp")), folder);
    }
    return *help_;
}

void QtPlatform::show_help_topic(int topic) {
    help().show_topic(topic);
}

void QtPlatform::show_help_popup(int topic) {
    help().show_popup(topic);
}

void QtPlatform::quit_help() {
    if (help_)
        help_->quit();
}

// --- Other programs and media ----------------------------------------------------------

void QtPlatform::play_sound(const std::string& path) {
    if (!sound_)
        sound_ = std::make_unique<SoundLoader>(SoundLoader::standard_candidates());
    sound_->play(path_to_qt(path));
}

void QtPlatform::open_web_address(const std::string& address) {
    QDesktopServices::openUrl(QUrl(to_qt(address)));
}

std::optional<std::string> QtPlatform::start_text_editor(const std::string& path) {
    const std::optional<QString> failure = start_text_editor_with(
        path_to_qt(path), [](const QString& name) { return QStandardPaths::findExecutable(name); },
        [](const QString& program, const QStringList& arguments) {
            return QProcess::startDetached(program, arguments);
        });
    if (failure)
        return from_qt(*failure);
    return std::nullopt;
}

// --- Where things are ------------------------------------------------------------------

std::string QtPlatform::clipboard_text() {
    const QByteArray text = QGuiApplication::clipboard()->text().toUtf8();
    return std::string(text.constData(), static_cast<std::size_t>(text.size()));
}

std::string QtPlatform::program_folder() {
    const QString folder = executable_folder();
    if (!installed_program() && folder_writable(folder))
        return path_from_qt(folder);
    return path_from_qt(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

std::string QtPlatform::data_folder() {
    const QString folder = executable_folder();
    if (!installed_program())
        return path_from_qt(folder);
    return path_from_qt(QDir::cleanPath(folder + QStringLiteral("/../share/gallopex")));
}

std::string QtPlatform::options_file_path() {
    const QString name = QStringLiteral("glpx.ini");
    OptionsFileFacts facts;
    const QString program = executable_folder();
    facts.program_folder = path_from_qt(program);
    facts.installed = installed_program();
    facts.in_program_folder = QFileInfo::exists(QDir(program).filePath(name));
    facts.program_folder_writable = folder_writable(program);
    const QString config = path_to_qt(options_config_folder(
        path_from_qt(qEnvironmentVariable("XDG_CONFIG_HOME")), path_from_qt(QDir::homePath())));
    facts.config_folder = path_from_qt(config);
    facts.in_config_folder = QFileInfo::exists(QDir(config).filePath(name));

    const std::string path = options_file_path_for(facts);
    // The first run that keeps its options in the configuration folder creates it.
    if (!facts.in_config_folder && path.rfind(facts.config_folder + "/", 0) == 0)
        QDir().mkpath(config);
    return path;
}

// --- Time and chance -------------------------------------------------------------------

Date QtPlatform::today() {
    const QDate date = QDate::currentDate();
    return Date{date.year(), date.month(), date.day()};
}

std::string QtPlatform::now_utc() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
}

int QtPlatform::random_variant() {
    return QRandomGenerator::global()->bounded(1, 3);
}

void QtPlatform::single_shot(int milliseconds, std::function<void()> action) {
    QTimer::singleShot(milliseconds, QCoreApplication::instance(), std::move(action));
}

} // namespace gallopex
