// The Qt platform's dialogs, timers and chance, and page output to a PDF file.
#include "platform_qt/qt_page_output.h"
#include "platform_qt/qt_platform.h"
#include "platform_qt/sound_loader.h"
#include "platform_qt/sound_player.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QSoundEffect>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <functional>
#include <sys/stat.h>

using namespace gallopex;

namespace {

// Runs `act` on the next modal dialog that opens (the call under test blocks in exec()).
void when_dialog_opens(std::function<void(QWidget*)> act) {
    // The zero-delay timer is queued before the call under test enters exec(), so it fires inside
    // the dialog's own event loop. The wait then polls for up to five seconds, processing events,
    // until the modal widget appears.
    QTimer::singleShot(0, [act = std::move(act)] {
        QWidget* dialog = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((dialog = QApplication::activeModalWidget()) != nullptr, 5000);
        act(dialog);
    });
}

// A short mono 16-bit wave file of silence.
void write_wave(const QString& path) {
    // 2205 samples at 22050 per second is a tenth of a second. At two bytes per sample, the data
    // is 4410 bytes.
    const quint32 samples = 2205, data_size = samples * 2;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size counts everything after this field: 4 bytes of "WAVE", 24 for the fmt chunk
    // with its header, and 8 for the data chunk header. That makes 36 plus the samples.
    out << quint32(36 + data_size);
    out.writeRawData("WAVEfmt ", 8);
    // The fmt chunk is PCM, one channel, 22050 samples per second, 44100 bytes per second, blocks
    // of 2 bytes and 16 bits per sample.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(22050) << quint32(44100) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << data_size;
    bytes.append(QByteArray(data_size, '\0'));
    QFile file(path);
    // A file that cannot be created is simply not written. A test that plays it then hears silence
    // rather than failing here.
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// The Qt platform with its options file in a folder of the test's own, so that the
// settings kept beside it go there too.
class PlatformInFolder : public QtPlatform {
public:
    explicit PlatformInFolder(const QString& folder)
        : options_(QDir(folder).filePath("glpx.ini").toStdString()) {}
    // Every file the platform derives from the options file's location lands in the test's folder
    // instead of the real one.
    std::string options_file_path() override { return options_; }

private:
    std::string options_;
};

// An unreadable file gives an empty array, so a later comparison with a PDF header fails instead
// of stopping the test.
QByteArray file_start(const QString& path, int bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(bytes);
}

} // namespace

class QtPlatformTest : public QObject {
    Q_OBJECT

private slots:
    void message_box_shows_plain_text_and_answers_data();
    void message_box_shows_plain_text_and_answers();
    void message_box_shows_file_names_as_file_managers_do();
    void save_dialog_starts_at_folder_and_adds_extension();
    void open_dialog_cancel_is_distinct();
    void printer_dialog_cancel_is_distinct();
    void printer_dialog_prints_to_chosen_pdf();
    void printer_dialog_refuses_a_pipe_as_its_file();
    void sound_plays_one_clip_at_a_time();
    void sound_module_loads_with_the_first_clip();
    void single_shot_runs_later_on_ui_thread();
    void random_variant_is_one_or_two();
    void today_is_the_clock_date();
    void clipboard_text_comes_as_utf8();

    void page_prints_to_pdf();
    void page_measures_and_moves_cursor();
    void page_tab_moves_to_next_stop();
    void page_failure_is_printer_error();
    void page_starts_new_pages();
    void folder_dialog_starts_at_folder_and_cancel_is_distinct();
    void settings_are_kept_beside_the_options_file();
    void a_settings_file_that_is_no_file_is_passed_over();

private:
    // One platform serves every test in this class.
    QtPlatform platform_;
};

void QtPlatformTest::message_box_shows_plain_text_and_answers_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("click");
    QTest::addColumn<int>("answer");
    // The enums go through int because the data columns are declared as int.
    QTest::newRow("ok") << int(MessageButtons::Ok) << int(QMessageBox::Ok)
                        << int(MessageAnswer::Ok);
    QTest::newRow("yes") << int(MessageButtons::YesNo) << int(QMessageBox::Yes)
                         << int(MessageAnswer::Yes);
    QTest::newRow("no") << int(MessageButtons::YesNo) << int(QMessageBox::No)
                        << int(MessageAnswer::No);
}

void QtPlatformTest::message_box_shows_plain_text_and_answers() {
    QFETCH(int, buttons);
    QFETCH(int, click);
    QFETCH(int, answer);
    Message message;
    message.icon = MessageIcon::Question;
    message.title = "Delete Entry";
    // The literal is split after the hex escape because "5" is a hex digit and would otherwise be
    // taken into the escape.
    message.text = "Delete the meeting \"<No Name>\"?\n\n\xA3"
                   "5 each way";
    message.buttons = MessageButtons(buttons);

    QString seen_text, seen_title;
    int seen_icon = -1;
    int button_count = 0;
    when_dialog_opens([&](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        QVERIFY(box);
        seen_text = box->text();
        seen_title = box->windowTitle();
        seen_icon = box->icon();
        // Plain text format is what keeps "<No Name>" from being read as a markup tag.
        QCOMPARE(box->textFormat(), Qt::PlainText);
        button_count = int(box->buttons().size());
        box->button(QMessageBox::StandardButton(click))->click();
    });
    QCOMPARE(int(platform_.show_message(message)), answer);
    // Latin-1 arrives unchanged; "<No Name>" is shown as written, not taken for markup.
    QCOMPARE(seen_text, QString::fromLatin1("Delete the meeting \"<No Name>\"?\n\n\xA3"
                                            "5 each way"));
    QCOMPARE(seen_title, QString("Delete Entry"));
    QCOMPARE(seen_icon, int(QMessageBox::Question));
    QCOMPARE(button_count, buttons == int(MessageButtons::YesNo) ? 2 : 1);
}

// A message's text is single-byte (Latin-1), but the file name in it is the file system's
// bytes: UTF-8 shows as such, never as "RÃ©union"; a stray byte as a replacement mark.
void QtPlatformTest::message_box_shows_file_names_as_file_managers_do() {
    // Two paths: one valid UTF-8, expected decoded, and one with a byte that is not valid UTF-8,
    // expected as the replacement character.
    for (const auto& [name, shown] :
         {std::pair<std::string, QString>{"/home/me/R\xC3\xA9union \xE2\x82\xAC.gxd",
                                          QString::fromUtf8("/home/me/R\u00e9union \u20ac.gxd")},
          {"/home/me/R\xE9union.gxd", QString::fromUtf8("/home/me/R\ufffdunion.gxd")}}) {
        Message message{MessageIcon::Error, "File Error", "\xA3 \""};
        append_file_name(message, name);
        // The text added after the name must still read as Latin-1. The file name's decoding must
        // therefore cover only the name and not spill into what follows.
        message.text += "\" \xA3";
        QString seen;
        when_dialog_opens([&](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            QVERIFY(box);
            seen = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        platform_.show_message(message);
        QCOMPARE(seen, QString::fromUtf8("\u00a3 \"") + shown + QString::fromUtf8("\" \u00a3"));
    }
}

void QtPlatformTest::save_dialog_starts_at_folder_and_adds_extension() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    FileDialogRequest request;
    request.title = "Save Database As...";
    request.filter = "Gallopex Database (*.gxd)|*.gxd";
    request.default_extension = ".gxd";
    // The initial name carries both the folder and a file name, and the dialog is expected to open
    // in that folder with the name already typed.
    request.initial_name = folder.path().toStdString() + "/Races - 16 Dec 2026.gxd";
    request.overwrite_prompt = true;

    QString directory, title, typed;
    QStringList filters;
    when_dialog_opens([&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        QVERIFY(dialog);
        title = dialog->windowTitle();
        directory = dialog->directory().absolutePath();
        filters = dialog->nameFilters();
        // This line edit is looked up by the object name used in Qt's widget-based file dialog.
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(name);
        typed = name->text();
        // The typed name has no extension, so the result is expected to gain ".gxd" from
        // default_extension.
        name->setText("Tuesday");
        static_cast<QDialog*>(dialog)->accept();
    });
    const FileDialogResult result = platform_.save_file_dialog(request);
    QCOMPARE(title, QString("Save Database As..."));
    QCOMPARE(directory, QDir(folder.path()).absolutePath());
    QCOMPARE(typed, QString("Races - 16 Dec 2026.gxd"));
    QCOMPARE(filters, QStringList{"Gallopex Database (*.gxd)"});
    QCOMPARE(result.outcome, DialogOutcome::Accepted);
    QCOMPARE(QString::fromStdString(result.path), QDir(folder.path()).filePath("Tuesday.gxd"));
}

void QtPlatformTest::open_dialog_cancel_is_distinct() {
    FileDialogRequest request;
    request.title = "Open Course Name Database...";
    request.filter = "Text Document (*.txt)|*.txt|All Files|*.*";
    // The initial folder does not exist, so cancelling must still give Cancelled with an empty
    // path rather than a failure.
    request.initial_name = "/no/such/folder/*.txt";
    when_dialog_opens([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); });
    const FileDialogResult result = platform_.open_file_dialog(request);
    QCOMPARE(result.outcome, DialogOutcome::Cancelled);
    QVERIFY(result.path.empty());
}

void QtPlatformTest::printer_dialog_cancel_is_distinct() {
    bool offers_range = true;
    when_dialog_opens([&](QWidget* widget) {
        auto* dialog = qobject_cast<QPrintDialog*>(widget);
        QVERIFY(dialog);
        // The dialog must offer neither a page range nor a selection, so the platform prints whole
        // documents only.
        offers_range = dialog->testOption(QAbstractPrintDialog::PrintPageRange) ||
                       dialog->testOption(QAbstractPrintDialog::PrintSelection);
        dialog->reject();
    });
    const PrinterChoice choice = platform_.choose_printer();
    QCOMPARE(choice.outcome, DialogOutcome::Cancelled);
    QVERIFY(!choice.page);
    QVERIFY(!offers_range);
}

void QtPlatformTest::printer_dialog_prints_to_chosen_pdf() {
    QTemporaryDir folder;
    const QString path = folder.filePath("prediction.pdf");
    when_dialog_opens([&](QWidget* widget) {
        auto* dialog = qobject_cast<QPrintDialog*>(widget);
        QVERIFY(dialog);
        // With no printer installed, printing to a PDF file is what the dialog offers.
        auto* printers = dialog->findChild<QComboBox*>("printers");
        QVERIFY(printers);
        // The last printer entry is the one taken for printing to a file.
        printers->setCurrentIndex(printers->count() - 1);
        auto* name = dialog->findChild<QLineEdit*>("filename");
        QVERIFY(name);
        name->setText(path);
        dialog->accept();
    });
    PrinterChoice choice = platform_.choose_printer();
    QCOMPARE(choice.outcome, DialogOutcome::Accepted);
    QVERIFY(choice.page);
    choice.page->set_font("Arial", 24, true);
    choice.page->print("Gallopex", true);
    choice.page->end_document();
    // Over 500 bytes shows that the text was written, not just an empty PDF shell.
    QVERIFY(QFileInfo(path).size() > 500);
    QCOMPARE(file_start(path, 5), QByteArray("%PDF-"));
}

// Printing to a file never writes into a pipe (which would hold the program) or a device.
void QtPlatformTest::printer_dialog_refuses_a_pipe_as_its_file() {
    QTemporaryDir folder;
    const QString path = folder.filePath("prediction.pdf");
    // A named pipe at the chosen path stands where the PDF would go.
    QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    when_dialog_opens([&](QWidget* widget) {
        auto* dialog = qobject_cast<QPrintDialog*>(widget);
        QVERIFY(dialog);
        auto* printers = dialog->findChild<QComboBox*>("printers");
        printers->setCurrentIndex(printers->count() - 1);
        dialog->findChild<QLineEdit*>("filename")->setText(path);
        dialog->accept();
    });
    const PrinterChoice choice = platform_.choose_printer();
    QCOMPARE(choice.outcome, DialogOutcome::Failed);
    // The platform reports a failure with this message instead of opening the pipe, and hands back
    // no page.
    QCOMPARE(choice.error, std::string("Path/File access error (a named pipe, not a file)"));
    QVERIFY(!choice.page);
}

void QtPlatformTest::sound_plays_one_clip_at_a_time() {
    QTemporaryDir folder;
    write_wave(folder.filePath("racetime1.wav"));
    write_wave(folder.filePath("racetime2.wav"));
    SoundPlayer player;
    QElapsedTimer clock;
    clock.start();
    player.play(folder.filePath("racetime1.wav"));
    // Playing does not wait for the clip.
    QVERIFY(clock.elapsed() < 1000);
    // The QPointer becomes null once the effect object is deleted, so the wait below sees the
    // first clip removed when the second one starts.
    QPointer<QSoundEffect> first = player.current();
    player.play(folder.filePath("racetime2.wav"));
    QTRY_VERIFY(!first); // cut off and gone
    QPointer<QSoundEffect> second = player.current();
    // A missing clip is silent, and still stops the one playing.
    player.play(folder.filePath("sound/missing1.wav"));
    // A missing file leaves no current effect at all, yet the clip that was playing is still
    // stopped and deleted.
    QVERIFY(!player.current());
    QTRY_VERIFY(!second);

    // Through the platform: nothing to see, nothing breaks.
    platform_.play_sound(folder.filePath("racetime1.wav").toStdString());
    platform_.play_sound("/no/such/folder/form2.wav");
}

void QtPlatformTest::sound_module_loads_with_the_first_clip() {
    QTemporaryDir folder;
    write_wave(folder.filePath("form1.wav"));
    // The module lies beside the programs in the build tree, as it does beside a copy of
    // the program.
    SoundLoader loader(SoundLoader::standard_candidates());
    // The module is not loaded until the first clip is played.
    QVERIFY(!loader.loaded());
    loader.play(folder.filePath("form1.wav"));
    QVERIFY(loader.loaded());
    loader.play(folder.filePath("sound/missing2.wav"));

    // Nowhere to be found: every clip is silent, and nothing breaks.
    SoundLoader nowhere({folder.filePath("libgallopex_sound.so"), "/no/such/folder/x.so"});
    nowhere.play(folder.filePath("form1.wav"));
    QVERIFY(!nowhere.loaded());
    // A file of that name that is not the module.
    write_wave(folder.filePath("libgallopex_sound.so"));
    SoundLoader impostor({folder.filePath("libgallopex_sound.so")});
    impostor.play(folder.filePath("form1.wav"));
    QVERIFY(!impostor.loaded());
}

void QtPlatformTest::single_shot_runs_later_on_ui_thread() {
    bool ran = false;
    QThread* thread = nullptr;
    platform_.single_shot(20, [&] {
        ran = true;
        thread = QThread::currentThread();
    });
    // Still false right after the call, which shows the callback is queued rather than run at
    // once.
    QVERIFY(!ran);
    QTRY_VERIFY(ran);
    QCOMPARE(thread, qApp->thread());
}

void QtPlatformTest::random_variant_is_one_or_two() {
    QSet<int> seen;
    // If the two values are equally likely, 200 draws miss one of them with a chance of about 2 in
    // 2^200.
    for (int i = 0; i < 200; ++i) {
        const int variant = platform_.random_variant();
        QVERIFY(variant == 1 || variant == 2);
        seen.insert(variant);
    }
    QCOMPARE(seen.size(), 2);
}

void QtPlatformTest::today_is_the_clock_date() {
    // Reading the clock before and after accepts either date, in case midnight passes during the
    // call.
    const QDate before = QDate::currentDate();
    const Date today = platform_.today();
    const QDate after = QDate::currentDate();
    const QDate date(today.year, today.month, today.day);
    QVERIFY(date == before || date == after);
}

void QtPlatformTest::clipboard_text_comes_as_utf8() {
    // A character the database cannot store must still be seen as itself.
    QGuiApplication::clipboard()->setText(QStringLiteral("Caf\u00e9\tStar \u2713"));
    // The expected string is the UTF-8 bytes of the clipboard text, so characters outside Latin-1
    // survive.
    QCOMPARE(platform_.clipboard_text(), std::string("Caf\xC3\xA9\tStar \xE2\x9C\x93"));
    // After clearing, an empty clipboard reads as an empty string.
    QGuiApplication::clipboard()->clear();
    QCOMPARE(platform_.clipboard_text(), std::string());
}

void QtPlatformTest::page_prints_to_pdf() {
    QTemporaryDir folder;
    const QString path = folder.filePath("page.pdf");
    {
        // The inner block destroys the page before the file is checked.
        auto page = QtPageOutput::to_pdf(path);
        page->set_font("Arial", 24, true);
        // Subtracting half the title's width from half the printable width centres the title on
        // the page.
        page->set_x(page->printable_width() / 2 - page->text_width("Gallopex") / 2);
        page->print("Gallopex", true);
        page->set_font_size(14);
        page->set_bold(false);
        page->line(100, page->y(), page->printable_width() - 100, page->y(), Rgb{});
        page->end_line();
        page->print("Meeting:\tAscot", true);
        page->box(150, page->y(), 400, page->y() + 250, Rgb{255, 157, 111}, true);
        page->box(150, page->y(), 400, page->y() + 250, Rgb{}, false);
        // Pixels are 32-bit values with a full alpha byte in the top eight bits.
        Image picture{2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}};
        page->image(picture, 500, 3000, 2000, 1000);
        page->end_document();
    }
    QVERIFY(QFileInfo(path).size() > 1000);
    QCOMPARE(file_start(path, 5), QByteArray("%PDF-"));
    // The picture is stored exactly: photo compression would blur the graph's cells.
    QVERIFY(!file_start(path, 1 << 20).contains("/DCTDecode"));
}

void QtPlatformTest::page_measures_and_moves_cursor() {
    QTemporaryDir folder;
    auto page = QtPageOutput::to_pdf(folder.filePath("measure.pdf"), QPageSize::A4);
    // A4 is 8.27 inches wide; the printable part is a little less.
    QVERIFY(page->printable_width() > 9000 && page->printable_width() <= 11906);

    page->set_font("Arial", 24, true);
    const double title = page->text_width("Gallopex");
    // About 1.5 inches for eight letters at 24 points.
    QVERIFY2(title > 1500 && title < 3000, qPrintable(QString::number(title)));
    page->set_font_size(12);
    // Halving the point size must roughly halve the width, within 10% of the larger one.
    QVERIFY(qAbs(page->text_width("Gallopex") - title / 2) < title * 0.1);

    page->set_x(150);
    page->print("Key:", false);
    // Printing without ending the line moves only x.
    QCOMPARE(page->y(), 0.0);
    QVERIFY(qAbs(page->x() - 150 - page->text_width("Key:")) < 1);
    page->end_line();
    QCOMPARE(page->x(), 0.0);
    // One line of 12-point text is a little more than 240 twips high.
    QVERIFY(page->y() > 240 && page->y() < 360);
    const double first = page->y();
    page->end_line();
    // A second end_line must advance by exactly the same line height again.
    QVERIFY(qAbs(page->y() - 2 * first) < 0.001);

    page->line(100, 500, 900, 700, Rgb{});
    QCOMPARE(page->x(), 900.0);
    QCOMPARE(page->y(), 700.0);
    page->end_document();
}

void QtPlatformTest::page_tab_moves_to_next_stop() {
    QTemporaryDir folder;
    auto page = QtPageOutput::to_pdf(folder.filePath("tabs.pdf"));
    page->set_font("Arial", 14, true);
    // With 720 twips per stop, the first stops fall at 720, 1440 and 2160.
    const double zone = page->tab_stop_width();
    QCOMPARE(zone, 720.0); // half an inch

    // Labels of different lengths put their values in one column.
    QList<double> value_columns;
    for (const char* label : {"Meeting:\t", "Race Time:\t", "Runners:\t", "Top Weight:\t"}) {
        page->set_x(150);
        page->set_bold(true);
        page->print(label, false);
        value_columns << page->x();
        page->set_bold(false);
        page->print("Ascot", true);
    }
    // Every label is shorter than the gap to the same stop, so all four values must start at one
    // x, and that x must be a whole number of stops.
    QCOMPARE(value_columns, QList<double>(4, value_columns.first()));
    QCOMPARE(std::fmod(value_columns.first(), zone), 0.0);

    // A rank number leaves its horse at the first stop.
    page->set_x(150);
    page->set_bold(true);
    page->print("1\t", false);
    // "1" starts at 150 and is narrow, so the tab moves to the first stop, at 720.
    QCOMPARE(page->x(), zone);

    // Text that ends just short of a stop still gets a visible gap.
    page->set_x(2 * zone - 5);
    page->print("\tx", false);
    QVERIFY(page->x() > 3 * zone);
    // Measuring follows the same rule from the cursor.
    page->set_x(150);
    // text_width must count the tab from the current x, giving the same width that printing it
    // from 150 gave.
    QCOMPARE(page->text_width("Meeting:\t"), value_columns.first() - 150);
    page->end_document();
}

void QtPlatformTest::page_failure_is_printer_error() {
    QTemporaryDir folder;
    // The file's folder does not exist. Creating the page must not throw; the failure is expected
    // at the first print.
    auto page = QtPageOutput::to_pdf(folder.filePath("no/such/folder/page.pdf"));
    page->set_font("Arial", 12, false);
    bool thrown = false;
    try {
        page->print("Gallopex", true);
    } catch (const PrinterError& error) {
        thrown = true;
        // The error message has to name the file, so the user can tell which output failed.
        QVERIFY(QString(error.what()).contains("page.pdf"));
    }
    QVERIFY(thrown);
}

void QtPlatformTest::page_starts_new_pages() {
    QTemporaryDir folder;
    const QString path = folder.filePath("pages.pdf");
    {
        std::unique_ptr<PageOutput> page = platform_.pdf_page(path.toStdString());
        // A taller than wide printable area shows the page is in portrait.
        QVERIFY(page->printable_height() > page->printable_width());
        page->set_font("Arial", 12, false);
        page->print("Page one", true);
        QVERIFY(page->y() > 0);
        page->new_page();
        // A new page puts the cursor back at the top-left.
        QCOMPARE(page->x(), 0.0);
        QCOMPARE(page->y(), 0.0);
        page->print("Page two", true);
        page->end_document();
    }
    QCOMPARE(file_start(path, 5), QByteArray("%PDF-"));
    // "/Count 2" in the PDF's page tree shows that exactly two pages were written.
    QVERIFY(file_start(path, 1 << 20).contains("/Count 2"));
}

void QtPlatformTest::folder_dialog_starts_at_folder_and_cancel_is_distinct() {
    QTemporaryDir folder;
    QDir(folder.path()).mkdir("Evenings");
    const QString evenings = QDir(folder.path()).filePath("Evenings");
    QString started_in;
    when_dialog_opens([&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        QVERIFY(dialog);
        started_in = dialog->directory().absolutePath();
        // Cancel is checked first, so the second dialog below starts from the same folder.
        dialog->reject();
    });
    FileDialogResult result =
        platform_.choose_folder("Choose the Folder", folder.path().toStdString());
    QCOMPARE(result.outcome, DialogOutcome::Cancelled);
    QCOMPARE(started_in, QDir(folder.path()).absolutePath());

    when_dialog_opens([&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        QVERIFY(dialog);
        // The folder shown when the dialog is accepted is the one returned.
        dialog->setDirectory(evenings);
        static_cast<QDialog*>(dialog)->accept();
    });
    result = platform_.choose_folder("Choose the Folder", folder.path().toStdString());
    QCOMPARE(result.outcome, DialogOutcome::Accepted);
    QCOMPARE(QDir(QString::fromStdString(result.path)).absolutePath(),
             QDir(evenings).absolutePath());
}

void QtPlatformTest::settings_are_kept_beside_the_options_file() {
    QTemporaryDir folder;
    // These bytes are not valid UTF-8, so getting them back unchanged shows the setting is kept as
    // raw bytes.
    const std::string path = "/tmp/Caf\xE9 evenings"; // the bytes of a Latin-1 name
    {
        // The block ends the first platform before the file is checked, and a second platform then
        // reads the value back.
        PlatformInFolder platform(folder.path());
        QVERIFY(!platform.setting("season/folder"));
        platform.store_setting("season/folder", path);
    }
    // The settings file is expected to be season.ini in the same folder as glpx.ini.
    QVERIFY(QFileInfo::exists(QDir(folder.path()).filePath("season.ini")));
    PlatformInFolder again(folder.path());
    QCOMPARE(again.setting("season/folder").value_or(""), path);
}

void QtPlatformTest::a_settings_file_that_is_no_file_is_passed_over() {
    // A pipe would hold the reading for ever; a folder cannot be written. Either reads as
    // no settings, takes none, and stays as it was.
    QTemporaryDir folder;
    const QString settings = QDir(folder.path()).filePath("season.ini");
    // A named pipe takes the settings file's name, and reading it must not block.
    QVERIFY(::mkfifo(QFile::encodeName(settings).constData(), 0600) == 0);
    {
        PlatformInFolder platform(folder.path());
        QVERIFY(!platform.setting("import/folder"));
        platform.store_setting("import/folder", "/tmp");
    }
    // The pipe is still there afterwards: storing a setting did not replace it with a file.
    QVERIFY(QFileInfo(settings).exists() && !QFileInfo(settings).isFile());
    QVERIFY(QFile::remove(settings));
    // A folder now takes the settings file's name instead.
    QVERIFY(QDir(folder.path()).mkdir("season.ini"));
    PlatformInFolder platform(folder.path());
    platform.store_setting("import/folder", "/tmp");
    // The store could not be written, so the value is still missing and the folder is left as it
    // was.
    QVERIFY(!platform.setting("import/folder"));
    QVERIFY(QFileInfo(settings).isDir());
}

QTEST_MAIN(QtPlatformTest)
#include "qt_platform_test.moc"
