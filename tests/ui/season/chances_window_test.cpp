// The model's chances and checks, opened from the season figures over the season it read
// (tests/ui/season/chance_season.h): the fits, the month-by-month checks with their verdict,
// the calibration table and the months, worked out by hand below; Fit Again and Keep keeping
// both fits in the book, a damaged book told of and left as it was, a season without a
// folder, and a new reading of the season coming to the open window.
//
// By hand. Every race has two runners whose ratings differ by 100 (x = 1 apart), so the
// top rated's chance is 1 / (1 + exp(-beta)).
// - The ratings alone, on all 60 races: the top rated won 49, so beta = ln(49 / 11) =
//   1.4939, and the log loss -(49 ln(49/60) + 11 ln(11/60)) / 60 = 0.4764.
// - With the market: January's prices are alike (ln q apart by 0), February's 1.5 and 3.0
//   (q = 2/3 and 1/3, ln q apart by ln 2). January alone pins beta1: 40 of 50, beta1 =
//   ln 4 = 1.3863; February then beta1 + beta2 ln 2 = ln(9 / 1), so beta2 = ln(9/4) / ln 2 =
//   1.1699. The log loss: -(40 ln 0.8 + 10 ln 0.2 + 9 ln 0.9 + ln 0.1) / 60 = 0.4712.
// - Walk-forward: January has no race behind it; February is predicted by January's fit,
//   ln 4: 0.8 for the top rated. Its log loss -(9 ln 0.8 + ln 0.2) / 10 = 0.3618, the plain
//   chance's ln 2 = 0.6931, the Brier score (9 x (0.2^2 + 0.2^2) + (0.8^2 + 0.8^2)) / 10 =
//   0.2000; the market's -(9 ln 2/3 + ln 1/3) / 10 = 0.4748: the model beats it. With the
//   market, January's fit cannot place beta2 (its prices are alike) and takes 0: the same
//   0.8, the same figures.
// - Calibration: ten runners at 0.2 (20-35 %), one of which won: expected 2.00, the Wilson
//   interval of 1 in 10 times 10, 0.18 to 4.04; ten at 0.8 (35 % and over), nine won:
//   expected 8.00, 5.96 to 9.82.
#include "chance_season.h"
#include "season_opening.h"
#include "ui/season/chances_window.h"
#include "ui/season/season_window.h"
#include "window_harness.h"
#include "window_test_main.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

#include <cmath>

using namespace gallopex;
using namespace gallopex::testing;
using namespace gallopex::ui;

namespace chances_window_test {

struct ChancesFixture : WindowHarness<MainWindow> {
    SeasonWindow* season = nullptr;
    ChancesWindow* chances = nullptr;

    // Graph > Season Figures over `folder` ("" for none), then Analyse > Chances and
    // Checks, worked out to the end.
    explicit ChancesFixture(const std::string& folder) {
        main->menu_redraw();
        season = open_season_figures(*main, platform, folder);
        if (!season)
            return;
        season->findChild<QAction*>(QStringLiteral("season_chances"))->trigger();
        chances = season->chances_window();
        if (chances && !wait())
            qWarning("the checks were not shown");
    }
    ~ChancesFixture() {
        if (season)
            season->close();
    }

    // The next piece of work done.
    bool wait() const {
        QSignalSpy shown(chances, &ChancesWindow::checks_shown);
        return shown.wait(20000);
    }
};

// The cells of the row labelled `label` (or starting so), from the second column on.
QStringList chance_row(QTableWidget* table, const QString& label) {
    for (int row = 0; row < table->rowCount(); ++row) {
        if (!table->item(row, 0) || !table->item(row, 0)->text().startsWith(label))
            continue;
        QStringList cells;
        for (int column = 1; column < table->columnCount(); ++column)
            cells << (table->item(row, column) ? table->item(row, column)->text() : QString());
        return cells;
    }
    return {QStringLiteral("no row ") + label};
}

} // namespace chances_window_test

using namespace chances_window_test;

class ChancesWindowTest : public QObject {
    Q_OBJECT

private slots:
    void theFitsAndTheChecksOfAHandMadeSeason();
    void fitAgainKeepsBothFitsInTheBook();
    void aDamagedBookIsToldAndStaysAsItWas();
    void withoutAFolderTooFewRacesAndNothingToKeep();
    void aNewReadingOfTheSeasonComesToTheOpenWindow();
};

void ChancesWindowTest::theFitsAndTheChecksOfAHandMadeSeason() {
    ChanceSeasonFolder folder;
    ChancesFixture f(folder.dir.path());
    QVERIFY(f.chances);
    SeasonWindow* season = f.season;
    ChancesWindow* chances = f.chances;
    QVERIFY(chances->isVisible());
    QVERIFY(!chances->working());
    QVERIFY(chances->fit_button()->isEnabled());

    QTableWidget* fits = chances->fits();
    QCOMPARE(chance_row(fits, "Races fitted on"), (QStringList{"60", "60"}));
    QCOMPARE(chance_row(fits, "\u03b2 on the rating"), (QStringList{"1.4939", "1.3863"}));
    QCOMPARE(chance_row(fits, "\u03b2\u2082 on ln q"), (QStringList{"", "1.1699"}));
    QCOMPARE(chance_row(fits, "Log loss in sample"), (QStringList{"0.4764", "0.4712"}));
    QCOMPARE(chance_row(fits, "Note"), QStringList{"no row Note"}); // both fits came out
    QCOMPARE(chance_row(fits, "Kept in the book"), (QStringList{"none yet", "none yet"}));

    QTableWidget* checks = chances->walk_forward();
    QCOMPARE(chance_row(checks, "Races predicted"), (QStringList{"10", "10"}));
    QCOMPARE(chance_row(checks, "Races not predicted"), (QStringList{"50", "50"}));
    QCOMPARE(chance_row(checks, "Log loss: the mean"), (QStringList{"0.3618", "0.3618"}));
    QCOMPARE(chance_row(checks, "Log loss of the plain chance"), (QStringList{"0.6931", "0.6931"}));
    QCOMPARE(chance_row(checks, "Brier score"), (QStringList{"0.2000", "0.2000"}));
    QCOMPARE(chance_row(checks, "Races predicted with every SP"), (QStringList{"10", "10"}));
    QCOMPARE(chance_row(checks, "The model's log loss on those"),
             (QStringList{"0.3618", "0.3618"}));
    QCOMPARE(chance_row(checks, "The market's log loss on those"),
             (QStringList{"0.4748", "0.4748"}));
    QCOMPARE(chances->verdict()->text(),
             QString("The model beats the market: on the 10 races predicted with every SP its "
                     "log loss is 0.3618, lower than the market's 0.4748."));

    QTableWidget* calibration = chances->calibration();
    QCOMPARE(calibration->rowCount(), 5);
    QCOMPARE(chance_row(calibration, "0-5%"), (QStringList{"0", "-", "0", "-"}));
    QCOMPARE(chance_row(calibration, "10-20%"), (QStringList{"0", "-", "0", "-"}));
    QCOMPARE(chance_row(calibration, "20-35%"), (QStringList{"10", "2.00", "1", "0.18 to 4.04"}));
    QCOMPARE(chance_row(calibration, "35% and over"),
             (QStringList{"10", "8.00", "9", "5.96 to 9.82"}));

    QTableWidget* months = chances->months();
    QCOMPARE(months->rowCount(), 2);
    QCOMPARE(chance_row(months, "Jan 2026"),
             (QStringList{"50", "0", "No", "-", "fewer than 50 races behind"}));
    QCOMPARE(chance_row(months, "Feb 2026"), (QStringList{"10", "50", "Yes", "1.3863", ""}));

    QVERIFY(chances->findChild<QLabel*>(QStringLiteral("chances_source"))
                ->text()
                .contains(QString::fromStdString(folder.book())));
    // F1 opens the window's own help page.
    activate(chances);
    QTest::keyClick(chances, Qt::Key_F1);
    QCOMPARE(f.platform.help_topics, std::vector<int>{22});
    // Opened again from the season figures, it is the same window, not a second.
    season->open_chances();
    QCOMPARE(season->findChildren<ChancesWindow*>().size(), 1);
}

void ChancesWindowTest::fitAgainKeepsBothFitsInTheBook() {
    ChanceSeasonFolder folder;
    ChancesFixture f(folder.dir.path());
    QVERIFY(f.chances);
    ChancesWindow* chances = f.chances;
    QSignalSpy shown(chances, &ChancesWindow::checks_shown);
    f.click(chances->fit_button());
    QVERIFY(shown.wait(20000));
    QVERIFY(f.platform.messages.empty());
    QCOMPARE(chances->status()->text(),
             QString("Both fits are kept in the book %1, made 2026-12-16 22:05:31 UTC.")
                 .arg(QString::fromStdString(folder.book())));
    QCOMPARE(chance_row(chances->fits(), "Kept in the book"),
             (QStringList{"\u03b2 1.4939 on 60 races, 2026-12-16 22:05",
                          "\u03b2 1.3863, 1.1699 on 60 races, 2026-12-16 22:05"}));

    // The book keeps them as gallopex-cli model does: each model's fit, its races by key.
    {
        const BookOpening opening = open_book(folder.dir.path(), {BookAccess::ReadOnly, false});
        QVERIFY(opening.book);
        std::vector<KeptFit> kept;
        QVERIFY(!opening.book->read_fits(kept));
        QCOMPARE(kept.size(), 2u);
        QCOMPARE(kept[0].model, FitModel::Ratings);
        QCOMPARE(kept[0].status, std::string("fitted"));
        QVERIFY(std::abs(kept[0].beta_rating - std::log(49.0 / 11)) < 1e-9);
        QCOMPARE(kept[0].races, 60);
        QCOMPARE(kept[0].fitted_at, std::string("2026-12-16T22:05:31Z"));
        QCOMPARE(kept[1].model, FitModel::Market);
        QVERIFY(std::abs(kept[1].beta_rating - std::log(4.0)) < 1e-9);
        QVERIFY(std::abs(kept[1].beta_market - std::log(9.0 / 4) / std::log(2.0)) < 1e-9);
        std::vector<KeyedRace> races;
        QVERIFY(!opening.book->read_fit_races(FitModel::Ratings, races));
        QCOMPARE(races.size(), 60u);
        QVERIFY(std::count(races.begin(), races.end(),
                           KeyedRace{RaceKey{"ascot", "2026-02-10", "13:45"}, "Ascot"}) == 1);
    }

    // Fitted again later (Ctrl+K): the book's fit of each model is replaced, not added to.
    f.platform.now_text = "2026-12-17T09:00:00Z";
    activate(chances);
    QTest::keySequence(chances, QKeySequence(Qt::CTRL | Qt::Key_K));
    QVERIFY(shown.wait(20000));
    const BookOpening opening = open_book(folder.dir.path(), {BookAccess::ReadOnly, false});
    std::vector<KeptFit> kept;
    QVERIFY(!opening.book->read_fits(kept));
    QCOMPARE(kept.size(), 2u);
    QCOMPARE(kept[0].fitted_at, std::string("2026-12-17T09:00:00Z"));
    QCOMPARE(kept[1].fitted_at, std::string("2026-12-17T09:00:00Z"));
}

// A book that is not a book: the season is read without its prices, the model fitted on the
// ratings alone, and Fit Again tells why nothing can be kept, the file left as it was.
void ChancesWindowTest::aDamagedBookIsToldAndStaysAsItWas() {
    ChanceSeasonFolder folder(false);
    const std::string damaged(4096, 'x');
    write_bytes(folder.book(), damaged);
    ChancesFixture f(folder.dir.path());
    QVERIFY(f.chances);
    ChancesWindow* chances = f.chances;
    QVERIFY(chances->findChild<QLabel*>(QStringLiteral("chances_source"))
                ->text()
                .contains("without the book's prices"));
    QCOMPARE(chance_row(chances->fits(), "Races fitted on"), (QStringList{"60", "0"}));
    QCOMPARE(chance_row(chances->fits(), "Note"),
             (QStringList{"", "no race with every rated runner's SP"}));
    QCOMPARE(chance_row(chances->fits(), "Kept in the book"),
             (QStringList{"the book could not be read", ""}));
    QCOMPARE(chance_row(chances->walk_forward(), "The market's log loss on those"),
             (QStringList{"-", "-"}));
    QCOMPARE(chances->verdict()->text(),
             QString("On the 10 races predicted the model's log loss is 0.3618 (the plain chance "
                     "of 1 / runners: 0.6931); none of them has every runner's SP, so the market "
                     "cannot be set beside it."));

    QSignalSpy shown(chances, &ChancesWindow::checks_shown);
    f.click(chances->fit_button());
    QVERIFY(shown.wait(20000));
    QCOMPARE(f.platform.messages.size(), 1u);
    QCOMPARE(f.platform.messages[0].title, std::string("Book Error"));
    QVERIFY(f.platform.messages[0].text.starts_with("Gallopex could not use the book.\n\n"));
    QVERIFY(chances->status()->text().startsWith("The fits were not kept: "));
    QCOMPARE(first_difference(damaged, read_bytes(folder.book())), std::string("equal"));
    // The figures stay on screen.
    QCOMPARE(chance_row(chances->fits(), "Races fitted on"), (QStringList{"60", "0"}));
}

// No folder chosen and an empty database: nothing to fit on, no month to check, and no book
// for the fits, so Fit Again is off and the window says why.
void ChancesWindowTest::withoutAFolderTooFewRacesAndNothingToKeep() {
    ChancesFixture f("");
    QVERIFY(f.chances);
    ChancesWindow* chances = f.chances;
    QCOMPARE(chance_row(chances->fits(), "Races fitted on"), (QStringList{"0", "0"}));
    QCOMPARE(chance_row(chances->fits(), "\u03b2 on the rating"), (QStringList{"-", "-"}));
    QCOMPARE(chances->verdict()->text(),
             QString("Too few races to check the model: no month had 50 races behind it to be "
                     "predicted from."));
    QVERIFY(!chances->fit_button()->isEnabled());
    QVERIFY(!chances->findChild<QAction*>(QStringLiteral("chances_fit"))->isEnabled());
    QVERIFY(chances->status()->text().contains("Choose the folder of saved evenings"));
    chances->fit_again();
    QVERIFY(!chances->working());
}

// The season read again without February's evening: the open window works the figures out
// over what was read now, 50 January races, none of them predicted.
void ChancesWindowTest::aNewReadingOfTheSeasonComesToTheOpenWindow() {
    ChanceSeasonFolder folder;
    ChancesFixture f(folder.dir.path());
    QVERIFY(f.chances);
    SeasonWindow* season = f.season;
    ChancesWindow* chances = f.chances;
    QVERIFY(QFile::remove(QString::fromStdString(folder.dir / "Ascot 10 Feb 2026.gxd")));
    QSignalSpy checked(chances, &ChancesWindow::checks_shown);
    QSignalSpy read(season, &SeasonWindow::figures_shown);
    season->read_again();
    QVERIFY(read.wait(20000));
    QVERIFY(checked.wait(20000));
    QCOMPARE(chance_row(chances->fits(), "Races fitted on"), (QStringList{"50", "50"}));
    // 40 of 50: ln 4.
    QCOMPARE(chance_row(chances->fits(), "\u03b2 on the rating"),
             (QStringList{"1.3863", "1.3863"}));
    QCOMPARE(chance_row(chances->walk_forward(), "Races predicted"), (QStringList{"0", "0"}));
    QCOMPARE(chances->months()->rowCount(), 1);
}

WINDOW_TEST_MAIN(ChancesWindowTest)
#include "chances_window_test.moc"
