// One evening's work, done through the program's own windows with the mouse and the
// keyboard: a meeting named Ascot from the course list, a race added with the add-race
// wizard, three horses entered with the horse wizard (one finished a second time so that
// its six typed results earn the bonus), the finishers chosen in the race editor, and the
// database saved. The saved file is compared byte for byte with a file built here from the
// database layout: the records of the two entries and three runners are written out by
// hand, the empty positions and the untouched runner slots are generated.
#include "ui/main/name_field.h"
#include "ui/main/picture_button.h"
#include "ui/race_editor/race_editor.h"
#include "ui/race_editor/runner_box.h"
#include "ui/wizards/add_race_wizard.h"
#include "ui/wizards/horse_wizard.h"
#include "window_harness.h"
#include "window_test_main.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

using namespace gallopex;
using namespace gallopex::ui;

namespace {

using Records = std::vector<std::string>;

// --- The expected file ------------------------------------------------------------------

const Records EMPTY_ENTRY = {"0", "", "", "False", "", "", "0", "0", "0", "0", "0", "0"};
const Records EMPTY_RUNNER = {"0", "0", "0", "0", "0", "0", "", "0", "0", "0", "0", "0"};

// Form 1..6, name, horse number, position in betting, age, weight, rating.
Records fresh_runner(int slot) {
    return {"0", "0", "0", "0", "0", "0", "<No Name>", std::to_string(slot), "0", "0", "0", "0"};
}

struct ExpectedDatabase {
    std::vector<Records> entries;              // positions 1.. in order
    std::vector<std::vector<Records>> runners; // per listed position, slots 1..20
};

// Every record ends with a carriage return; the first two with a line feed as well.
QByteArray database_file(const ExpectedDatabase& database) {
    QByteArray bytes = "GLPX_7592631v11\r\n 0 \r\n";
    auto add = [&bytes](const Records& group) {
        for (const std::string& record : group)
            bytes += QByteArray::fromStdString(record) + '\r';
    };
    for (int p = 1; p <= MAX_ENTRIES; ++p)
        add(p <= int(database.entries.size()) ? database.entries[p - 1] : EMPTY_ENTRY);
    for (int p = 1; p <= MAX_ENTRIES; ++p) {
        for (int slot = 1; slot <= MAX_RUNNERS; ++slot)
            add(p <= int(database.runners.size()) ? database.runners[p - 1][slot - 1]
                                                  : EMPTY_RUNNER);
    }
    return bytes;
}

// On a difference: the number and contents of the first record that differs.
QString first_difference(const QByteArray& actual, const QByteArray& expected) {
    const QList<QByteArray> a = actual.split('\r');
    const QList<QByteArray> e = expected.split('\r');
    for (qsizetype i = 0; i < std::max(a.size(), e.size()); ++i) {
        const QByteArray left = a.value(i, "<missing>");
        const QByteArray right = e.value(i, "<missing>");
        if (left != right)
            return QStringLiteral("record %1: saved \"%2\", expected \"%3\"")
                .arg(i + 1)
                .arg(QString::fromLatin1(left), QString::fromLatin1(right));
    }
    return QStringLiteral("same records, different lengths");
}

// --- Driving the windows ------------------------------------------------------------------

// Opens a drop-down list and clicks the item `text`.
void pick_from_list(QComboBox* box, const QString& text) {
    box->showPopup();
    QAbstractItemView* list = box->view();
    const QModelIndex item = box->model()->index(box->findText(text), box->modelColumn());
    QVERIFY2(item.isValid(), qPrintable(text));
    list->scrollTo(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
}

} // namespace

class EveningTest : public QObject {
    Q_OBJECT

private slots:
    void fromANewMeetingToTheSavedFile();
};

void EveningTest::fromANewMeetingToTheSavedFile() {
    // Not the first run: imperial weights, commentary on, the built-in course list.
    ProgramFolderHarness h("GLPX_7592631v11\r\n0\r\n1\r\n0\r\n\r\n0\r\n",
                           "Races - 16 Dec 2026.gxd");
    QVERIFY(h.folder.isValid());
    QVERIFY(QTest::qWaitForWindowExposed(h.main.get()));
    const std::string& here = h.here;
    FakePlatform& platform = h.platform;
    const std::unique_ptr<Model>& model = h.model;
    MainWindow& main = *h.main;
    const std::string& saved_path = h.saved_path;
    QVERIFY(platform.messages.empty());

    // 1. New Meeting and Go; Ascot picked from the course list, then Enter.
    auto* go = find<PictureButton>(&main, "gobut");
    h.click(go);
    NameField* field = main.name_field();
    QVERIFY(field->isVisible());
    pick_from_list(field, QStringLiteral("Ascot"));
    QCOMPARE(field->currentText(), QStringLiteral("Ascot"));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(model->list[1].entry.caption, std::string("Ascot"));

    // 2. New Race and Go: the wizard takes 2.30, 12 runners and 10 st 0 lb.
    h.click(find<QLabel>(&main, "newitem2"));
    h.click(go);
    auto* addrace = main.findChild<AddRaceWizard*>();
    QVERIFY(addrace);
    activate(addrace);
    type_at_focus(addrace, QStringLiteral("2.30"));
    enter_at_focus(addrace);
    type_at_focus(addrace, QStringLiteral("12"));
    enter_at_focus(addrace);
    type_at_focus(addrace, QStringLiteral("10"));
    enter_at_focus(addrace); // on to the pounds
    type_at_focus(addrace, QStringLiteral("0"));
    enter_at_focus(addrace);
    QVERIFY(main.findChildren<AddRaceWizard*>().isEmpty());
    QCOMPARE(model->list[2].entry.caption,
             std::string("2:30 (Runners: 12 - Top Weight: 10st 0lb)"));
    QCOMPARE(platform.sounds,
             (std::vector<std::string>{here + "/sound/racetime1.wav", here + "/sound/runners1.wav",
                                       here + "/sound/topweight1.wav"}));

    // 3. New Horse and Go: the race editor opens with the horse wizard for a new runner.
    h.click(find<QLabel>(&main, "newitem3"));
    h.click(go);
    auto* editor = main.findChild<RaceEditor*>();
    QVERIFY(editor);
    QVERIFY(editor->horse_wizard());
    // Number, name, form, age, weight (stones, then pounds), position in betting.
    auto enter_horse = [&](const QStringList& steps) {
        HorseWizard* wizard = editor->horse_wizard();
        QVERIFY(wizard);
        activate(wizard);
        for (const QString& keys : steps) {
            if (keys == QLatin1String("<enter>"))
                enter_at_focus(wizard);
            else
                type_at_focus(wizard, keys);
        }
        QVERIFY(!editor->horse_wizard());
        activate(editor);
    };
    const QString ENTER = QStringLiteral("<enter>");
    // Form typed as the single result 1: completed to six 1s, but only one was typed.
    enter_horse({"2", ENTER, "Desert Orchid", ENTER, "1", ENTER, "5", ENTER, "9", ENTER, "4", ENTER,
                 "1", ENTER});
    QCOMPARE(model->list[2].runners[2].rating, 262);

    // 4. Two more horses, each opened with a double-click on its runner box.
    auto open_box = [&](int slot) {
        RunnerBox* box = editor->runner_box(slot);
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::mouseDClick(box, Qt::LeftButton);
    };
    open_box(7);
    // The number is filled in and the name selected: typing replaces "<No Name>".
    enter_horse(
        {"Red Rum", ENTER, "3", "F", "1", ENTER, "10", ENTER, "10", ENTER, "0", ENTER, "3", ENTER});
    QCOMPARE(model->list[2].runners[7].rating, 205);
    open_box(11);
    enter_horse({"Arkle", ENTER, "2", "4", ENTER, "7", ENTER, "9", ENTER, "0", ENTER, "8", ENTER});
    QCOMPARE(model->list[2].runners[11].rating, 208);

    // 5. Desert Orchid finished again unchanged: six results now stand typed, so the
    // unbroken run of wins earns its bonus.
    open_box(2);
    enter_horse({ENTER, ENTER, ENTER, ENTER, ENTER, ENTER});
    QCOMPARE(model->list[2].runners[2].rating, 337);

    auto* top = find<QLabel>(editor, "hresult1");
    QCOMPARE(top->text(), QStringLiteral("Horse 2 (337)"));
    QCOMPARE(find<QLabel>(editor, "hresult2")->text(), QStringLiteral("Horse 11 (208)"));
    QCOMPARE(find<QLabel>(editor, "hresult3")->text(), QStringLiteral("Horse 7 (205)"));
    QCOMPARE(top->toolTip(), QStringLiteral("Suggested Bet: 4 point win on horse 2"));

    // 6. After the race: the finishers. Twelve runners open three places.
    pick_from_list(find<QComboBox>(editor, "actualres1"), QStringLiteral("Horse 7 (Red Rum)"));
    pick_from_list(find<QComboBox>(editor, "actualres2"),
                   QStringLiteral("Horse 2 (Desert Orchid)"));
    pick_from_list(find<QComboBox>(editor, "actualres3"), QStringLiteral("Horse 11 (Arkle)"));
    QVERIFY(!find<QComboBox>(editor, "actualres4")->isEnabled());
    QVERIFY(platform.messages.empty());

    // 7. Close the editor, then Save Database (no name yet, so the save dialog asks).
    find<QAction>(editor, "file_close_menu")->trigger();
    settle();
    QVERIFY(main.findChildren<RaceEditor*>().isEmpty());
    QCOMPARE(model->state.window_level, 0);
    find<QAction>(&main, "file_save_menu")->trigger();
    QCOMPARE(platform.save_requests.size(), size_t(1));
    QVERIFY(platform.messages.empty());
    QCOMPARE(model->state.db_file_name, saved_path);

    // The file, record by record.
    ExpectedDatabase expected;
    expected.entries = {
        {"1", "Ascot", "16 Dec, 2026", "False", "Ascot", "", "0", "0", "0", "0", "0", "0"},
        {"2", "2:30 (Runners: 12 - Top Weight: 10st 0lb)", "16 Dec, 2026", "True", "Ascot", "2:30",
         "140", "12", "7", "2", "11", "0"},
    };
    std::vector<Records> meeting_slots(MAX_RUNNERS, EMPTY_RUNNER);
    std::vector<Records> race_slots;
    for (int slot = 1; slot <= MAX_RUNNERS; ++slot)
        race_slots.push_back(fresh_runner(slot));
    race_slots[2 - 1] = {"1", "1", "1", "1",   "1",  "1", "Desert Orchid",
                         "2", "1", "5", "130", "337"};
    race_slots[7 - 1] = {"3", "-1", "1", "3", "-1", "1", "Red Rum", "7", "3", "10", "140", "205"};
    race_slots[11 - 1] = {"2", "4", "2", "4", "2", "4", "Arkle", "11", "8", "7", "126", "208"};
    expected.runners = {meeting_slots, race_slots};
    const QByteArray wanted = database_file(expected);
    QCOMPARE(wanted.count('\r'), 45362);

    QFile file(QString::fromStdString(saved_path));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    QVERIFY2(saved == wanted, qPrintable(first_difference(saved, wanted)));
}

WINDOW_TEST_MAIN(EveningTest)
#include "evening_test.moc"
