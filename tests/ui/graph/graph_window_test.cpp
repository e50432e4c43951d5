// The graph window opened from the main window: its layout, the marks of each race, the
// "Show 2nd Top Rated Horses" box, its menus and printout, and closing.
#include "commands/screen_colours.h"
#include "fake_platform.h"
#include "kept_page.h"
#include "recording_page_output.h"
#include "ui/graph/graph_panel.h"
#include "ui/graph/graph_window.h"
#include "ui/main/entries_panel.h"
#include "ui/main/picture_button.h"
#include "window_harness.h"
#include "window_test_main.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

#include <memory>
#include <string>
#include <vector>

using namespace gallopex;
using namespace gallopex::ui;

namespace {

// Index 0 is blank so that names[k] is the name of runner slot k. The fixture names slots 1 to 11,
// and cell tooltips such as "Horse 4 - Dawn Run" come from this table.
const std::vector<std::string> names = {"",          "Arkle",    "Best Mate", "Cue Card",
                                        "Dawn Run",  "Eider",    "Frodon",    "Golden Miller",
                                        "Hurricane", "Imperial", "Jodami",    "Kauto Star"};

// Turns an Rgb into a QColor so that it can be compared with palette colours and image pixels.
QColor qt_colour(Rgb colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

// The main window on the fake platform with a meeting "Ascot" at position 1 and its races.
struct GraphFixture : WindowHarness<MainWindow> {
    // The meeting takes position 1, so race n sits at position 1 + n. The time of race n is four
    // races to the hour at 15 minute steps: n = 1 gives "1:00", n = 2 gives 1 + 1/4 = 1 and 15
    // split into "1" and "5", so "1:15", and n = 5 gives "2:00". Minutes are built digit by digit
    // so that 0 still shows as "00".
    explicit GraphFixture(int races) {
        add_meeting("Ascot");
        for (int n = 1; n <= races; ++n) {
            const std::string time = std::to_string(1 + (n - 1) / 4) + ":" +
                                     std::to_string((n - 1) % 4 * 15 / 10) +
                                     std::to_string((n - 1) % 4 * 15 % 10);
            add_race("Ascot", time, 11, 140);
            Position& race = at(*model, 1 + n);
            for (int k = 1; k <= 11; ++k)
                race.runners[k].name = names[static_cast<size_t>(k)];
        }
    }

    // Ratings for slots 1.. of race n and its winner.
    void set_race(int n, const std::vector<int16_t>& ratings, int16_t winner) {
        // ratings[i] goes to slot i + 1. Slots past the end of the list keep what add_race gave
        // them. A winner of 0 leaves the race with no winner entered.
        Position& race = at(*model, 1 + n);
        for (size_t i = 0; i < ratings.size(); ++i)
            race.runners[i + 1].rating = ratings[i];
        race.actuals.place[1] = winner;
    }

    QAction* main_action(const char* name) const {
        return main->findChild<QAction*>(QString::fromLatin1(name));
    }

    // Selects row `row` of the main window and chooses Analyse Actual Results.
    GraphWindow* analyse(int row = 1) {
        // Returns null when no graph window was opened, which the no-races test relies on.
        QTest::mouseClick(main->panel()->caption_label(row), Qt::LeftButton);
        main_action("graph_actual_menu")->trigger();
        return main->findChild<GraphWindow*>();
    }
};

// The expected look of one graph cell: its background colour, the caption text and the caption's
// tooltip.
struct Cell {
    Rgb colour;
    QString caption;
    QString tooltip;
};

// The colour check needs autoFillBackground as well, because without it the palette's Window
// colour is not painted. `which` only labels the QVERIFY2 failures; the QCOMPAREs report their own
// values.
void expect_cell(QWidget* box, QLabel* caption, const Cell& cell, const char* which) {
    QVERIFY2(box->palette().color(QPalette::Window) == qt_colour(cell.colour), which);
    QVERIFY2(box->autoFillBackground(), which);
    QCOMPARE(caption->text(), cell.caption);
    QCOMPARE(caption->toolTip(), cell.tooltip);
    QVERIFY2(caption->font().bold(), which);
}

// A column whose race can't be graphed, for instance with no winner entered, shows the
// Insufficient Data colour with a "-" caption. An empty cell shows the Empty Cell colour and no
// text.
const Cell unmarked{INSUFFICIENT_DATA, "-", ""};
const Cell empty_cell{EMPTY_CELL, "", ""};

} // namespace

// Needed so that Cell can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Cell)

class GraphWindowTest : public QObject {
    Q_OBJECT

private slots:
    void opensBesideTheLockedMainWindow();
    void gridLabelsAndDiagonal();
    void captionsAreEightAndAQuarterPoints();
    void twoRacesLeaveTheOtherColumnsEmpty();
    void marks_data();
    void marks();
    void togglingShowSecondRedraws();
    void twelveRacesShowTheFirstTen();
    void closingGivesTheMainWindowBack();
    void meetingWithoutRacesShowsGraphError();
    void helpOpensItsTopic();
    void pictureShowsTheGraphAsOnScreen();
    void printGraphPrintsThePicture();
    void printCancelledOrWindowClosedPrintsNothing();
};

void GraphWindowTest::opensBesideTheLockedMainWindow() {
    GraphFixture f(3);
    // Row 2 is race 1, yet the graph covers its whole meeting: insertpos is the meeting's position
    // 1 and insertnum its 3 races.
    GraphWindow* graph = f.analyse(2); // a race row analyses its meeting
    QVERIFY(graph);
    QVERIFY(graph->isVisible());
    QCOMPARE(graph->objectName(), QString("graphresults"));
    QCOMPARE(graph->windowTitle(), QString("Graph of Analysis (Actual -> Predicted Results)"));
    QCOMPARE(graph->size(), QSize(639, 476));
    // Equal minimum and maximum sizes fix the window at 639 by 476. It also opens at the main
    // window's position.
    QCOMPARE(graph->minimumSize(), graph->maximumSize());
    QVERIFY(!graph->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(graph->pos(), f.main->pos());

    QCOMPARE(graph->insertpos(), 1);
    QCOMPARE(graph->insertnum(), 3);
    QCOMPARE(graph->findChild<QLabel*>("meetname")->text(), QString("Ascot"));
    QCOMPARE(graph->findChild<QLabel*>("meetname")->font().pixelSize(), 29);
    // While the graph is open the main window is locked: the window level is 1, its entry commands
    // are off and Analyse can't be chosen again.
    QCOMPARE(f.model->state.window_level, 1);
    QVERIFY(!f.main->entry_commands_on());
    QVERIFY(!f.main_action("graph_actual_menu")->isEnabled());

    auto* box = graph->findChild<QCheckBox*>("show_second");
    QCOMPARE(box->text(), QString("Show 2nd Top Rated Horses"));
    QVERIFY(box->isChecked());
    QCOMPARE(graph->show_second_flag(), 1);

    // The key and the two lines of explanation.
    QCOMPARE(graph->findChild<QLabel*>("key_heading")->text(), QString("Key:"));
    QVERIFY(graph->findChild<QLabel*>("key_heading")->font().bold());
    const std::vector<std::pair<QString, Rgb>> key = {
        {"Top Rated", TOP_RATED},
        {"2nd Top Rated", SECOND_TOP_RATED},
        {"Insufficient Data to Graph", INSUFFICIENT_DATA},
        {"Empty Cell", EMPTY_CELL}};
    const QStringList key_captions = {"TR", "2R", "", ""};
    // Four key entries. Only the first two swatches carry captions, matching the captions the
    // cells use.
    for (int i = 0; i < 4; ++i) {
        auto* swatch = graph->findChild<QLabel*>(QStringLiteral("key_swatch%1").arg(i + 1));
        QCOMPARE(graph->findChild<QLabel*>(QStringLiteral("key_text%1").arg(i + 1))->text(),
                 key[i].first);
        QCOMPARE(swatch->palette().color(QPalette::Window), qt_colour(key[i].second));
        QCOMPARE(swatch->text(), key_captions[i]);
    }
    QCOMPARE(graph->findChild<QLabel*>("explanation1")->text(),
             QString("The below graph shows how Gallopex performed when predicting the results "
                     "of the first 10 races in this meeting. The analysis has compared the "
                     "\"Actual Results\" with the \"Predicted Results\" of each race."));
    QCOMPARE(graph->findChild<QLabel*>("explanation2")->text(),
             QString("You must have specified the actual results in each race, for the "
                     "analysis to work correctly. For more information on this graph, check "
                     "the Help."));
    // Everything lies inside the window.
    for (QWidget* child : graph->centralWidget()->findChildren<QWidget*>()) {
        // Hidden children are skipped; only what is shown must fit within the window's rect.
        if (!child->isVisible())
            continue;
        const QRect inside = QRect(child->mapTo(graph, QPoint(0, 0)), child->size());
        QVERIFY2(graph->rect().contains(inside), qPrintable(child->objectName()));
    }

    // Menus: File with Print Graph, a separator and Close; Help acts itself.
    const QList<QAction*> bar = graph->menuBar()->actions();
    QCOMPARE(bar.size(), 2);
    QCOMPARE(bar[0]->text(), QString("&File"));
    const QList<QAction*> file = bar[0]->menu()->actions();
    QCOMPARE(file.size(), 3);
    QCOMPARE(file[0]->text(), QString("&Print Graph"));
    QCOMPARE(file[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    QVERIFY(file[1]->isSeparator());
    QCOMPARE(file[2]->text(), QString("&Close"));
    QCOMPARE(file[2]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    QCOMPARE(bar[1]->text(), QString("&Help"));
    // Help is a bare menu bar action with no menu, so choosing it acts at once.
    QVERIFY(!bar[1]->menu());
}

void GraphWindowTest::gridLabelsAndDiagonal() {
    // Row labels: upper half counts down from 10, lower half up from 1, numbers in five.
    const QStringList expected = {"Race   10", "Race    9", "Race    8", "Race    7", "Race    6",
                                  "Race    5", "Race    4", "Race    3", "Race    2", "Race    1",
                                  "Race    1", "Race    2", "Race    3", "Race    4", "Race    5",
                                  "Race    6", "Race    7", "Race    8", "Race    9", "Race   10"};
    // glab(i) names grid row i. Rows 1 to 10 count down from race 10, and rows 11 to 20 count up
    // from race 1. The number is right-aligned in five places, so "Race" + "   10".
    for (int i = 1; i <= 20; ++i) {
        QCOMPARE(GraphPanel::glab(i), expected[i - 1]);
    }
    // Upper rows start at 12 * i, and lower rows at 140 + 12 * (i - 11). That leaves a gap between
    // row 10 (y 120) and row 11 (y 140).
    QCOMPARE(GraphPanel::row_y(1), 12);
    QCOMPARE(GraphPanel::row_y(10), 120);
    QCOMPARE(GraphPanel::row_y(11), 140);
    QCOMPARE(GraphPanel::row_y(20), 248);

    GraphFixture f(10);
    GraphWindow* graph = f.analyse();
    GraphPanel* panel = graph->panel();
    QCOMPARE(panel->objectName(), QString("ac_graph"));
    QCOMPARE(panel->size(), QSize(618, 263));
    for (int n = 1; n <= 10; ++n) {
        // Each race's cells sit on the rows labelled with its own number.
        const int win_top = panel->gwin(n)->y() - 1;
        const int lose_top = panel->glose(n)->y() - 1;
        // Each column is 56 pixels wide and the cells sit one pixel in. For race 3, the win cell
        // top is 12 * 8 = 96, which is row 8, labelled "Race    3". The lose cell top is 140 + 24
        // = 164, which is row 11 + 2 = 13, also "Race    3".
        QCOMPARE(panel->gwin(n)->x() - 1, 56 * n);
        QCOMPARE(win_top, 12 * (11 - n));
        QCOMPARE(lose_top, 140 + 12 * (n - 1));
        QCOMPARE(GraphPanel::glab(win_top / 12), QStringLiteral("Race%1").arg(n, 5));
        QCOMPARE(GraphPanel::glab(11 + (lose_top - 140) / 12), QStringLiteral("Race%1").arg(n, 5));
        QCOMPARE(panel->rtime(n)->y(), 1);
        QCOMPARE(panel->rtime(n)->x(), 56 * n + 1);
        QCOMPARE(panel->gwinlab(n)->objectName(), QStringLiteral("gwinlab%1").arg(n));
        QCOMPARE(panel->gloselab(n)->objectName(), QStringLiteral("gloselab%1").arg(n));
        QCOMPARE(panel->gwinlab(n)->alignment(), Qt::AlignCenter);
    }
}

void GraphWindowTest::captionsAreEightAndAQuarterPoints() {
    GraphFixture f(2);
    GraphWindow* graph = f.analyse();
    QList<QLabel*> captions;
    for (int n = 1; n <= 10; ++n)
        captions << graph->panel()->gwinlab(n) << graph->panel()->gloselab(n);
    captions << graph->findChild<QLabel*>("key_swatch1")
             << graph->findChild<QLabel*>("key_swatch2");
    for (QLabel* caption : captions) {
        // QFontInfo gives the font actually resolved, not the one requested. All 20 race captions
        // and the two captioned swatches must come out at 8.25 pt bold.
        QCOMPARE(QFontInfo(caption->font()).pointSizeF(), 8.25);
        QVERIFY(caption->font().bold());
    }
    // The "Race Time" header.
    QCOMPARE(QFontInfo(GraphPanel::caption_font(false)).pointSizeF(), 8.25);
}

void GraphWindowTest::twoRacesLeaveTheOtherColumnsEmpty() {
    GraphFixture f(2);
    // Ratings 200 and 100 with horse 1 winning: the top rated horse won, so the win cell is TR and
    // the lose cell shows the second top rated horse 2.
    f.set_race(1, {200, 100}, 1);
    f.set_race(2, {200, 100}, 0); // no winner entered
    GraphPanel* panel = f.analyse()->panel();
    QCOMPARE(panel->rtime(1)->text(), QString("1:00"));
    QCOMPARE(panel->rtime(2)->text(), QString("1:15"));
    expect_cell(panel->gwin(1), panel->gwinlab(1), {TOP_RATED, "TR", "Horse 1 - Arkle"}, "win 1");
    expect_cell(panel->glose(1), panel->gloselab(1),
                {SECOND_TOP_RATED, "2R", "Horse 2 - Best Mate"}, "lose 1");
    expect_cell(panel->gwin(2), panel->gwinlab(2), unmarked, "win 2");
    expect_cell(panel->glose(2), panel->gloselab(2), unmarked, "lose 2");
    // Columns for races the meeting doesn't have read "N/A" and show both cells as unmarked.
    for (int n = 3; n <= 10; ++n) {
        QCOMPARE(panel->rtime(n)->text(), QString("N/A"));
        expect_cell(panel->gwin(n), panel->gwinlab(n), unmarked, "win");
        expect_cell(panel->glose(n), panel->gloselab(n), unmarked, "lose");
    }
}

void GraphWindowTest::marks_data() {
    QTest::addColumn<QList<int>>("ratings");
    QTest::addColumn<int>("winner");
    QTest::addColumn<bool>("second");
    QTest::addColumn<Cell>("win");
    QTest::addColumn<Cell>("lose");

    const Cell tr_won{TOP_RATED, "TR", "Horse 4 - Dawn Run"};
    // Ratings 100, 150, 0, 250 make horse 4 top rated and horse 2 second. Horse 4 winning puts TR
    // in the win cell and 2R in the lose cell.
    QTest::newRow("top rated wins") << QList<int>{100, 150, 0, 250} << 4 << true << tr_won
                                    << Cell{SECOND_TOP_RATED, "2R", "Horse 2 - Best Mate"};
    // With the box cleared, the second top rated horse is not drawn, so its cell is left empty.
    QTest::newRow("top rated wins, second hidden")
        << QList<int>{100, 150, 0, 250} << 4 << false << tr_won << empty_cell;
    // When the second top rated horse wins, the two swap: 2R is in the win cell and TR in the lose
    // cell.
    QTest::newRow("second top rated wins") << QList<int>{100, 150, 0, 250} << 2 << true
                                           << Cell{SECOND_TOP_RATED, "2R", "Horse 2 - Best Mate"}
                                           << Cell{TOP_RATED, "TR", "Horse 4 - Dawn Run"};
    QTest::newRow("second top rated wins, second hidden")
        << QList<int>{100, 150, 0, 250} << 2 << false << empty_cell
        << Cell{TOP_RATED, "TR", "Horse 4 - Dawn Run"};
    // When neither wins, the win cell stays empty. Both horses go into the lose cell, with caption
    // "TR/2R" and both names in the tooltip.
    QTest::newRow("neither wins") << QList<int>{100, 150, 0, 250} << 3 << true << empty_cell
                                  << Cell{TOP_RATED, "TR/2R",
                                          "Horse 4 - Dawn Run and Horse 2 - Best Mate"};
    // Equal ratings rank as the race editor ranks them: horse 3, then horse 2.
    QTest::newRow("equal ratings") << QList<int>{40, 40, 55} << 2 << true
                                   << Cell{SECOND_TOP_RATED, "2R", "Horse 2 - Best Mate"}
                                   << Cell{TOP_RATED, "TR", "Horse 3 - Cue Card"};
    // Horse 5 is the only runner with a rating, so there is no second top rated horse. The unrated
    // winner leaves the win cell empty.
    QTest::newRow("one rated runner") << QList<int>{0, 0, 0, 0, 90} << 1 << true << empty_cell
                                      << Cell{TOP_RATED, "TR", "Horse 5 - Eider"};
    // With no winner entered, or no ratings passed, the race is unmarked rather than empty.
    QTest::newRow("no winner entered")
        << QList<int>{100, 150, 0, 250} << 0 << true << unmarked << unmarked;
    QTest::newRow("no rated runner") << QList<int>{} << 1 << true << unmarked << unmarked;
}

void GraphWindowTest::marks() {
    QFETCH(QList<int>, ratings);
    QFETCH(int, winner);
    QFETCH(bool, second);
    QFETCH(Cell, win);
    QFETCH(Cell, lose);

    GraphFixture f(1);
    f.set_race(1, std::vector<int16_t>(ratings.begin(), ratings.end()),
               static_cast<int16_t>(winner));
    GraphWindow* graph = f.analyse();
    // The box opens checked, so one click clears it.
    if (!second)
        QTest::mouseClick(graph->findChild<QCheckBox*>("show_second"), Qt::LeftButton);
    GraphPanel* panel = graph->panel();
    expect_cell(panel->gwin(1), panel->gwinlab(1), win, "win");
    expect_cell(panel->glose(1), panel->gloselab(1), lose, "lose");
}

void GraphWindowTest::togglingShowSecondRedraws() {
    GraphFixture f(3);
    f.set_race(1, {100, 150, 0, 250}, 4); // top rated won
    f.set_race(2, {100, 150, 0, 250}, 2); // second top rated won
    f.set_race(3, {100, 150, 0, 250}, 3); // neither
    GraphWindow* graph = f.analyse();
    GraphPanel* panel = graph->panel();
    auto* box = graph->findChild<QCheckBox*>("show_second");
    // Joins each race's win and lose captions with "/". Race 3's lose caption "TR/2R" therefore
    // reads "/TR/2R".
    auto captions = [panel] {
        QStringList shown;
        for (int n = 1; n <= 3; ++n)
            shown << panel->gwinlab(n)->text() + "/" + panel->gloselab(n)->text();
        return shown;
    };
    const QStringList with_second = {"TR/2R", "2R/TR", "/TR/2R"};
    const QStringList top_only = {"TR/", "/TR", "/TR"};
    QCOMPARE(captions(), with_second);

    // Clearing the box redraws at once. Race 1's lose cell turns to Empty Cell, race 2's win cell
    // empties, and race 3's lose cell drops the second horse from its caption and tooltip.
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(!box->isChecked());
    QCOMPARE(graph->show_second_flag(), 0);
    QCOMPARE(captions(), top_only);
    QCOMPARE(panel->gloselab(3)->toolTip(), QString("Horse 4 - Dawn Run"));
    QCOMPARE(panel->glose(1)->palette().color(QPalette::Window), qt_colour(EMPTY_CELL));

    // Checking the box again brings back the captions and the two-horse tooltip.
    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(graph->show_second_flag(), 1);
    QCOMPARE(captions(), with_second);
    QCOMPARE(panel->gloselab(3)->toolTip(), QString("Horse 4 - Dawn Run and Horse 2 - Best Mate"));
}

// The grid has ten columns, so races 11 and 12 are counted in insertnum but never drawn.
void GraphWindowTest::twelveRacesShowTheFirstTen() {
    GraphFixture f(12);
    for (int n = 1; n <= 12; ++n)
        f.set_race(n, {200, 50}, 1);
    GraphWindow* graph = f.analyse();
    QCOMPARE(graph->insertnum(), 12);
    GraphPanel* panel = graph->panel();
    const QStringList times = {"1:00", "1:15", "1:30", "1:45", "2:00",
                               "2:15", "2:30", "2:45", "3:00", "3:15"};
    for (int n = 1; n <= 10; ++n) {
        QCOMPARE(panel->rtime(n)->text(), times[n - 1]);
        QCOMPARE(panel->gwinlab(n)->text(), QString("TR"));
    }
    // The 11th and 12th races have no column and no other cell changes.
    QCOMPARE(panel->findChildren<QLabel*>(QRegularExpression("^rtime\\d+$")).size(), 10);
}

void GraphWindowTest::closingGivesTheMainWindowBack() {
    // Each way of closing gets a fresh fixture, so no state carries over between the three runs.
    for (const char* how : {"menu", "close box", "main window closes"}) {
        GraphFixture f(2);
        QPointer<GraphWindow> graph = f.analyse();
        QVERIFY(graph);
        QVERIFY(!f.main->entry_commands_on());
        if (QByteArray(how) == "menu")
            graph->findChild<QAction*>("file_close_menu")->trigger();
        else if (QByteArray(how) == "close box")
            graph->close();
        else
            f.main->close();
        // Straight after closing, the window may still exist, hidden, until deferred deletion. The
        // main window must already be unlocked by then.
        QVERIFY2(!graph || !graph->isVisible(), how);
        QCOMPARE(f.model->state.window_level, 0);
        QVERIFY2(f.main->findChild<PictureButton*>("openbut")->isEnabled(), how);
        QVERIFY2(f.main->findChild<PictureButton*>("delbut")->isEnabled(), how);
        QVERIFY2(f.main_action("graph_actual_menu")->isEnabled(), how);
        // Waits for the QPointer to go null, which shows the window was deleted.
        QTRY_VERIFY2(!graph, how); // the window is gone, not just hidden
    }
}

void GraphWindowTest::meetingWithoutRacesShowsGraphError() {
    GraphFixture f(0);
    menu_additem(*f.model, *f.main, EntryKind::Meeting, "York", "5 Jan, 2003");
    // No window opens; the user gets a single Graph Error message instead. The window level stays
    // at 0 and the main window's entry commands stay on.
    QVERIFY(!f.analyse(1));
    QCOMPARE(f.platform.messages,
             (std::vector<Message>{{MessageIcon::Exclamation, "Graph Error",
                                    "This meeting does not contain any races to analyse.",
                                    MessageButtons::Ok}}));
    QCOMPARE(f.model->state.window_level, 0);
    QVERIFY(f.main->entry_commands_on());
}

void GraphWindowTest::helpOpensItsTopic() {
    GraphFixture f(1);
    GraphWindow* graph = f.analyse();
    graph->findChild<QAction*>("help_menu")->trigger();
    // Help asks the platform for topic 8 and leaves the graph open.
    QCOMPARE(f.platform.help_topics, std::vector<int>{8});
    QVERIFY(graph->isVisible());
}

void GraphWindowTest::pictureShowsTheGraphAsOnScreen() {
    GraphFixture f(3);
    f.set_race(1, {100, 150, 0, 250}, 4);
    f.set_race(2, {100, 150, 0, 250}, 3);
    GraphWindow* graph = f.analyse();
    // The picture is the panel itself, 618 by 263. Cell geometry is relative to the panel, so it
    // indexes the picture directly.
    const QImage picture = graph->graph_picture();
    QCOMPARE(picture.size(), QSize(618, 263));
    auto colour_at = [&](QWidget* cell) {
        // A corner of the cell, clear of its caption.
        return picture.pixelColor(cell->geometry().topLeft() + QPoint(2, 1));
    };
    GraphPanel* panel = graph->panel();
    QCOMPARE(colour_at(panel->gwin(1)), qt_colour(TOP_RATED));
    QCOMPARE(colour_at(panel->glose(1)), qt_colour(SECOND_TOP_RATED));
    // Race 2's winner, horse 3, is neither rated horse. Its lose cell is therefore Top Rated and
    // its win cell empty.
    QCOMPARE(colour_at(panel->glose(2)), qt_colour(TOP_RATED));
    QCOMPARE(colour_at(panel->gwin(2)), qt_colour(EMPTY_CELL));
    // Race 3 has no winner entered, so it shows Insufficient Data.
    QCOMPARE(colour_at(panel->gwin(3)), qt_colour(INSUFFICIENT_DATA));
    // The fixed cells, the header row and the axis.
    QCOMPARE(picture.pixelColor(56 * 5 + 3, 12 * 2 + 2), qt_colour(EMPTY_CELL));
    QCOMPARE(picture.pixelColor(56 * 5 + 3, 3), QColor(192, 255, 192));
    // y 136 falls in the gap between the upper and lower halves, where the axis is drawn.
    QCOMPARE(picture.pixelColor(300, 136), QColor(Qt::black));
}

void GraphWindowTest::printGraphPrintsThePicture() {
    GraphFixture f(2);
    f.set_race(1, {100, 150, 0, 250}, 4);
    GraphWindow* graph = f.analyse();
    RecordingPageOutput page;
    f.platform.make_page = [&page] { return std::make_unique<KeptPage>(page); };
    // The printer dialog is accepted. Printing then waits for a 500 ms platform timer, so nothing
    // reaches the page until the timer fires.
    f.platform.printer_outcomes = {DialogOutcome::Accepted};
    graph->findChild<QAction*>("file_print_menu")->trigger();
    QCOMPARE(f.platform.printer_dialogs, 1);
    QCOMPARE(f.platform.timers.size(), size_t(1));
    QCOMPARE(f.platform.timers[0].first, 500);
    QVERIFY(page.operations.empty());

    // Firing the timer draws the meeting name and the panel picture at full size, then ends the
    // page.
    f.platform.fire_timers();
    QVERIFY(page.ended);
    QVERIFY(f.platform.messages.empty());
    const std::vector<std::string> texts = page.texts();
    QVERIFY(std::find(texts.begin(), texts.end(), "Ascot") != texts.end());
    const auto image =
        std::find_if(page.operations.begin(), page.operations.end(),
                     [](const auto& op) { return op.kind == RecordingPageOutput::Kind::Image; });
    QVERIFY(image != page.operations.end());
    QCOMPARE(image->image_width, 618);
    QCOMPARE(image->image_height, 263);
    QVERIFY(graph->isVisible()); // printing leaves the window open
}

void GraphWindowTest::printCancelledOrWindowClosedPrintsNothing() {
    GraphFixture f(2);
    GraphWindow* graph = f.analyse();
    RecordingPageOutput page;
    f.platform.make_page = [&page] { return std::make_unique<KeptPage>(page); };

    // A cancelled dialog schedules no print.
    f.platform.printer_outcomes = {DialogOutcome::Cancelled};
    graph->findChild<QAction*>("file_print_menu")->trigger();
    QVERIFY(f.platform.timers.empty());

    // A failed dialog gives one Print Error message with the error icon.
    f.platform.printer_outcomes = {DialogOutcome::Failed};
    graph->findChild<QAction*>("file_print_menu")->trigger();
    QCOMPARE(f.platform.message_texts(),
             std::vector<std::string>{
                 "Gallopex incurred a Printer Error.\n\nThe printer is not responding."});
    QCOMPARE(f.platform.messages[0].title, std::string("Print Error"));
    QCOMPARE(f.platform.messages[0].icon, MessageIcon::Error);

    f.platform.printer_outcomes = {DialogOutcome::Accepted};
    graph->findChild<QAction*>("file_print_menu")->trigger();
    // Closing before the timer fires, then forcing the deferred delete, removes the window. The
    // pending print then draws nothing, and the one message left is the earlier Print Error.
    graph->close();
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!f.main->findChild<GraphWindow*>());
    f.platform.fire_timers();
    QVERIFY(page.operations.empty());
    QCOMPARE(f.platform.messages.size(), size_t(1));
}

WINDOW_TEST_MAIN(GraphWindowTest)
#include "graph_window_test.moc"
