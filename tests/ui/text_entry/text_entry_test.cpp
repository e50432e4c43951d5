// What the text boxes let through to the saved files. Line breaks and other control
// characters pasted into any box of any window become blanks there and then, so that no
// text breaks a line of the database or options file; characters the files cannot hold
// are left out with a hint, and typographic quotes, dashes and ellipses become plain. What
// the box shows is what the file keeps. A decimal comma in a weight box is a decimal point,
// and the file writes its numbers the same whatever the user's locale.
#include "comma_locale.h"
#include "commands/file_commands.h"
#include "model/text.h"
#include "ui/common/storable_text.h"
#include "ui/main/name_field.h"
#include "ui/main/picture_button.h"
#include "ui/race_editor/race_editor.h"
#include "ui/support/options_window.h"
#include "ui/wizards/add_race_wizard.h"
#include "ui/wizards/horse_wizard.h"
#include "window_harness.h"
#include "window_test_main.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <clocale>
#include <memory>
#include <string>

using namespace gallopex;
using namespace gallopex::ui;

namespace {

// A line break of each kind, a tab, control characters from both ends of the table and
// DEL; and a C1 character, which the file keeps as it keeps every byte but these.
const QString CONTROLS =
    QStringLiteral("a\r\nb\tc") + QChar(0x01) + QChar(0x1F) + QChar(0x7F) + QChar(0x85);

// By the rule the file writer and the import follow.
bool has_control(const QString& text) {
    for (const QChar c : text) {
        if (is_control_character(c.unicode()))
            return true;
    }
    return false;
}

// What a user does with Ctrl+V: the box's whole text replaced by `text`.
void paste(QLineEdit* box, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

// Pastes the control characters into every text box of `window`, checks that none of
// them stays in any box, and gives each box its text back. A box that is switched off or
// on a hidden step takes no keys: the text goes in as a paste does.
void paste_into_every_box(QWidget* window, int expected_boxes) {
    const QList<QLineEdit*> boxes = window->findChildren<QLineEdit*>();
    QCOMPARE(boxes.size(), expected_boxes);
    for (QLineEdit* box : boxes) {
        const QString before = box->text();
        if (box->isEnabled() && box->isVisible()) {
            paste(box, CONTROLS);
        } else {
            box->selectAll();
            box->insert(CONTROLS);
        }
        QVERIFY2(!box->text().isEmpty(), qPrintable(box->objectName()));
        QVERIFY2(!has_control(box->text()), qPrintable(box->objectName()));
        box->setText(before);
    }
}

QByteArray file_bytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A program folder with options (not a first run) and a name to save the database under.
struct Evening : ProgramFolderHarness {
    // `metric`: the options choose kilograms.
    explicit Evening(bool metric = false)
        : ProgramFolderHarness(metric ? "GLPX_7592631v11\r\n1\r\n0\r\n0\r\n\r\n0\r\n"
                                      : IMPERIAL_OPTIONS,
                               "Evening.gxd") {}

    void click(const char* name) { ProgramFolderHarness::click(find<QWidget>(main.get(), name)); }
    // New Meeting and Go: the name field opens with the keyboard.
    QLineEdit* new_meeting() {
        click("gobut");
        return main->name_field()->lineEdit();
    }
    // New Race and Go: the add-race wizard, when it opened, active.
    AddRaceWizard* new_race() {
        click("newitem2");
        click("gobut");
        auto* wizard = main->findChild<AddRaceWizard*>();
        if (wizard)
            activate(wizard);
        return wizard;
    }
    // New Horse and Go: the race editor, with its horse wizard (when it opened) active.
    RaceEditor* new_horse() {
        click("newitem3");
        click("gobut");
        auto* editor = main->findChild<RaceEditor*>();
        if (editor && editor->horse_wizard())
            activate(editor->horse_wizard());
        return editor;
    }
    void save() { find<QAction>(main.get(), "file_save_menu")->trigger(); }
};

} // namespace

class TextEntryTest : public QObject {
    Q_OBJECT

private slots:
    void controlCharactersBecomeBlanksInEveryBoxOfEveryWindow();
    void theBoxesTakeControlCharactersByTheFilesRule();
    void charactersTheFileCannotHoldAreLeftOutWithAHint();
    void aDecimalCommaInAWeightIsADecimalPoint();
};

void TextEntryTest::controlCharactersBecomeBlanksInEveryBoxOfEveryWindow() {
    Evening e;
    Model& model = *e.model;

    // The main window's name field.
    QLineEdit* name = e.new_meeting();
    paste_into_every_box(e.main.get(), 1);
    paste(name, QStringLiteral("As\r\ncot") + QChar(0x01));
    QCOMPARE(name->text(), QStringLiteral("As  cot "));
    QTest::keyClick(e.main->name_field(), Qt::Key_Return);
    QCOMPARE(model.list[1].entry.caption, std::string("As  cot "));

    // The add-race wizard: every box, then a race it accepts.
    AddRaceWizard* addrace = e.new_race();
    QVERIFY(addrace);
    paste_into_every_box(addrace, 5);
    // A time with a line break in it is a time with a blank in it: refused as such.
    paste(find<QLineEdit>(addrace, "racetime"), QStringLiteral("2.30\n"));
    QCOMPARE(find<QLineEdit>(addrace, "racetime")->text(), QStringLiteral("2:30 "));
    enter_at_focus(addrace);
    QCOMPARE(e.platform.message_texts().back(),
             std::string("The Race Time must only contain the following characters:\n\n"
                         "1234567890:"));
    type_at_focus(addrace, QStringLiteral("2.30"));
    enter_at_focus(addrace);
    type_at_focus(addrace, QStringLiteral("12"));
    enter_at_focus(addrace);
    type_at_focus(addrace, QStringLiteral("10"));
    enter_at_focus(addrace);
    type_at_focus(addrace, QStringLiteral("0"));
    enter_at_focus(addrace);
    QVERIFY(e.main->findChildren<AddRaceWizard*>().isEmpty());

    // The race editor with the horse wizard over it: every box of both.
    RaceEditor* editor = e.new_horse();
    QVERIFY(editor && editor->horse_wizard());
    HorseWizard* wizard = editor->horse_wizard();
    paste_into_every_box(wizard, 13);
    type_at_focus(wizard, QStringLiteral("2"));
    enter_at_focus(wizard);
    paste(find<QLineEdit>(wizard, "horsename"), QStringLiteral("Red\r\nRum") + QChar(0x7F));
    QCOMPARE(find<QLineEdit>(wizard, "horsename")->text(), QStringLiteral("Red  Rum "));
    enter_at_focus(wizard);
    // Form, age, stones (Enter moves on to the pounds), pounds, position in betting.
    for (const char* keys : {"1", "5", "9", "4", "1"}) {
        type_at_focus(wizard, QString::fromLatin1(keys));
        enter_at_focus(wizard);
    }
    QVERIFY(!editor->horse_wizard());
    QCOMPARE(model.list[2].runners[2].name, std::string("Red  Rum "));

    activate(editor);
    paste_into_every_box(editor, 5);
    paste(find<QLineEdit>(editor, "racetime"), QStringLiteral("2:\n30"));
    find<QAction>(editor, "file_close_menu")->trigger();
    settle();
    QCOMPARE(model.list[2].details.racetime, std::string("2: 30"));

    // The options window's course-name file: one line of the options file.
    OptionsWindow options(model, e.platform, e.main.get());
    options.show();
    paste_into_every_box(&options, 1);
    find<QWidget>(&options, "meetdata1")->setProperty("checked", true);
    paste(find<QLineEdit>(&options, "datafilename"), QStringLiteral("/tmp/a\r\nb.txt"));
    QTest::mouseClick(find<QWidget>(&options, "savebut"), Qt::LeftButton);
    QCOMPARE(file_bytes(e.platform.options_path),
             QByteArray("GLPX_7592631v11\r\n0\r\n0\r\n1\r\n/tmp/a  b.txt\r\n0\r\n"));

    // The database: a line break only where a record ends, and the texts come back.
    e.save();
    const QByteArray saved = file_bytes(e.saved_path);
    QCOMPARE(saved.count('\r'), 45362);
    QCOMPARE(saved.count('\n'), 2); // after the first two records only
    for (const char c : saved)
        QVERIFY(static_cast<unsigned char>(c) >= 0x20 || c == '\r' || c == '\n');
    Model reopened;
    QVERIFY(open_database_file(reopened, e.saved_path).loaded);
    QCOMPARE(reopened.list[1].entry.caption, std::string("As  cot "));
    QCOMPARE(reopened.list[2].details.racetime, std::string("2: 30"));
    QCOMPARE(reopened.list[2].runners[2].name, std::string("Red  Rum "));
}

// The boxes' side of the one rule: what the file writer blanks and the import refuses, a box
// turns into a blank; every other character of a byte stays as typed, C1 included.
void TextEntryTest::theBoxesTakeControlCharactersByTheFilesRule() {
    for (char32_t code = 0; code <= 0xFF; ++code) {
        const QString typed = QStringLiteral("A") + QChar(code) + QStringLiteral("B");
        const QString expected = is_control_character(code) ? QStringLiteral("A B") : typed;
        QCOMPARE(storable_text(typed, TextCharacters::Latin1), expected);
        QCOMPARE(storable_text(typed, TextCharacters::FilePath), expected);
    }

    // Pasted into a meeting's name, a C1 character reaches the saved file as its byte.
    Evening e;
    QLineEdit* name = e.new_meeting();
    paste(name, QStringLiteral("O") + QChar(0x92) + QStringLiteral("Brien\x01"));
    QCOMPARE(name->text(), QStringLiteral("O") + QChar(0x92) + QStringLiteral("Brien "));
    QTest::keyClick(e.main->name_field(), Qt::Key_Return);
    e.save();
    Model reopened;
    QVERIFY(open_database_file(reopened, e.saved_path).loaded);
    QCOMPARE(reopened.list[1].entry.caption, std::string("O\x92"
                                                         "Brien "));
}

void TextEntryTest::charactersTheFileCannotHoldAreLeftOutWithAHint() {
    Evening e;
    QLineEdit* name = e.new_meeting();
    paste(name, QString::fromUtf8("\u201cAscot\u201d \u2013 Caf\u00e9\u2026 \u20ac5 \U0001F40E"));
    QCOMPARE(name->text(), QString::fromUtf8("\"Ascot\" - Caf\u00e9... 5 "));
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(),
             QString::fromUtf8("Gallopex stores only Western European letters and signs: "
                               "\"\u20ac\U0001F40E\" cannot be stored, so it was left out."));
    // Typed rather than pasted, a character it cannot hold never reaches the box.
    QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QString::fromUtf8("\u20ac"),
                        Qt::NoModifier);
    QCOMPARE(name->text(), QString::fromUtf8("\"Ascot\" - Caf\u00e9... 5 "));
    QTest::keyClick(e.main->name_field(), Qt::Key_Return);

    e.save();
    Model reopened;
    QVERIFY(open_database_file(reopened, e.saved_path).loaded);
    QCOMPARE(reopened.list[1].entry.caption, std::string("\"Ascot\" - Caf\xE9... 5 "));
}

void TextEntryTest::aDecimalCommaInAWeightIsADecimalPoint() {
    // The user's locale writes 3,5; the file must not.
    const std::string locale_before = std::setlocale(LC_ALL, nullptr);
    const bool comma_locale = testing::use_comma_locale();
    if (!comma_locale)
        qWarning("no comma locale could be made: the file is checked in the C locale only");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    Evening e(true);
    Model& model = *e.model;
    e.new_meeting();
    QTest::keyClicks(e.main->name_field(), QStringLiteral("Ascot"));
    QTest::keyClick(e.main->name_field(), Qt::Key_Return);

    // The add-race wizard's top weight.
    AddRaceWizard* addrace = e.new_race();
    QVERIFY(addrace);
    for (const char* keys : {"2.30", "12", "64,5"}) {
        type_at_focus(addrace, QString::fromLatin1(keys));
        enter_at_focus(addrace);
    }
    QVERIFY(e.main->findChildren<AddRaceWizard*>().isEmpty());
    QCOMPARE(model.list[2].details.top_weight, 64.5 * 2.2);

    // The horse wizard's weight carried, against the top weight in kilograms.
    RaceEditor* editor = e.new_horse();
    QVERIFY(editor && editor->horse_wizard());
    HorseWizard* wizard = editor->horse_wizard();
    for (const char* keys : {"1", "", "1", "5", "64,6", "64,5", "1"}) {
        type_at_focus(wizard, QString::fromLatin1(keys));
        enter_at_focus(wizard);
    }
    // 64,6 kg was refused as above the top weight, not read as 64 kg.
    QCOMPARE(e.platform.message_texts(),
             (std::vector<std::string>{"Please make sure that the Weight Carried value is no "
                                       "more than the Top Weight."}));
    QVERIFY(!editor->horse_wizard());
    QCOMPARE(model.list[2].runners[1].weight, 64.5 * 2.2);

    // The race editor's top weight.
    activate(editor);
    auto* kilograms = find<QLineEdit>(editor, "tw_kgs");
    kilograms->setFocus();
    kilograms->selectAll();
    QTest::keyClicks(kilograms, QStringLiteral("65,5"));
    find<QAction>(editor, "file_close_menu")->trigger();
    settle();
    QCOMPARE(model.list[2].details.top_weight, 144.1);

    e.save();
    const QByteArray saved = file_bytes(e.saved_path);
    std::setlocale(LC_ALL, locale_before.c_str());
    QLocale::setDefault(QLocale::c());
    const QList<QByteArray> records = saved.split('\r');
    // The race's top weight and its runner's weight (records of the race at position 2
    // and of its first runner slot).
    QVERIFY(records.contains("144.1"));
    QVERIFY(records.contains("141.9"));
    QVERIFY(!saved.contains("144,1") && !saved.contains("141,9"));
}

WINDOW_TEST_MAIN(TextEntryTest)
#include "text_entry_test.moc"
