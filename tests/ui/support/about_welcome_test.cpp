// The about and welcome windows: their texts, the web link, and how they close.
#include "own_caption.h"
#include "ui/support/about_window.h"
#include "ui/support/welcome_window.h"
#include "version/version.h"
#include "window_harness.h"
#include "window_test_main.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace gallopex;
using namespace gallopex::ui;

namespace {

// Shared by the About and Welcome tests: the own-caption check with false (the options window
// passes true), modality, and a white Window palette colour. A failing QVERIFY or QCOMPARE returns
// from this helper only, so the calling test keeps running after it, though QtTest still records
// the failure.
void expect_fixed_modal_without_title_buttons(QDialog& window) {
    expect_own_caption(window, false);
    QVERIFY(window.isModal());
    QCOMPARE(window.palette().color(QPalette::Window), QColor(Qt::white));
}

} // namespace

// QtTest runs each private slot as a test function, in the order declared, once WINDOW_TEST_MAIN
// is given this class.
class AboutWelcomeTest : public QObject {
    Q_OBJECT

private slots:
    void about_shows_version_and_credits();
    void about_link_opens_web_page();
    void about_closes_with_close();

    void welcome_texts();
    void welcome_closes_only_with_ok();
};

// Checks what the window holds as soon as it is built, without showing it; the harness only
// supplies the platform.
void AboutWelcomeTest::about_shows_version_and_credits() {
    ModelHarness h;
    AboutWindow window(h.platform);
    expect_fixed_modal_without_title_buttons(window);
    // The version is the project's, as the program reports it everywhere.
    QCOMPARE(find<QLabel>(&window, "version")->text(),
             QString("Version ") + QLatin1String(gallopex::program_version));
    // The credits are matched by the phrases they contain, not by their whole text, so wording may
    // be added around them.
    const QString credits = find<QLabel>(&window, "credits")->text();
    QVERIFY(credits.contains("Gallopex"));
    QVERIFY(credits.contains("Horse race betting analyser"));
    // The Close button is found by its object name "Command1", not by its caption, so renaming
    // that object breaks this lookup.
    QCOMPARE(find<QPushButton>(&window, "Command1")->text(), QString("Close"));
    // The pictures are in place, whatever they show.
    QVERIFY(!find<QLabel>(&window, "about_banner")->pixmap().isNull());
    QVERIFY(!find<QLabel>(&window, "about_picture")->pixmap().isNull());
}

// The window is shown first so that the visibility check after the click means something.
void AboutWelcomeTest::about_link_opens_web_page() {
    ModelHarness h;
    AboutWindow window(h.platform);
    window.show();
    auto* link = find<QLabel>(&window, "weblink");
    QCOMPARE(link->text(), QString("https://gallopex.example.org/"));
    // The link is drawn in orange (255, 128, 0), underlined, with a pointing-hand cursor.
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(255, 128, 0));
    QVERIFY(link->font().underline());
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);

    // A full click on the label records exactly one address in the fake platform's web_addresses.
    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(h.platform.web_addresses, std::vector<std::string>{"https://gallopex.example.org/"});
    QVERIFY(window.isVisible()); // nothing else happens

    // A press that ends outside the link is no click.
    QTest::mousePress(link, Qt::LeftButton);
    // The release at (-5, -5) lies outside the label's rectangle, so the count of recorded
    // addresses must stay at 1.
    QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(-5, -5));
    QCOMPARE(h.platform.web_addresses.size(), std::size_t(1));
}

// Close accepts the dialog rather than rejecting it, and opens no web page on the way.
void AboutWelcomeTest::about_closes_with_close() {
    ModelHarness h;
    AboutWindow window(h.platform);
    window.show();
    QTest::mouseClick(find<QPushButton>(&window, "Command1"), Qt::LeftButton);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Accepted));
    QVERIFY(h.platform.web_addresses.empty());
}

void AboutWelcomeTest::welcome_texts() {
    // The Welcome window is built with no platform or model at all.
    WelcomeWindow window;
    expect_fixed_modal_without_title_buttons(window);
    // Texts for Label1 to Label5, in that order; the escaped quotes are part of the shown text.
    const QString expected[] = {
        "Welcome...",
        "Thank you for choosing \"Gallopex\" as your horse race betting analyser.",
        "This is the first time you have run \"Gallopex\", so tutorial mode has been activated "
        "to take you through the first steps of creating a meeting for analysis.",
        "Step-by-Step wizards will guide you from here, but if you get stuck, there's a full "
        "help guide one mouse-click away!",
        "The default settings for this program are for UK residents. This means that all "
        "weights are Imperial and the meetings are all UK based. To change this in any way, go "
        "to \"File -> Options\" in the main window.",
    };
    // i runs from 0 to 4, mapping to Label1 to Label5; only Label5 (i == 4) must be bold.
    for (int i = 0; i < 5; ++i) {
        auto* label = find<QLabel>(&window, qPrintable(QString("Label%1").arg(i + 1)));
        QCOMPARE(label->text(), expected[i]);
        QCOMPARE(label->font().bold(), i == 4);
        // Nothing is cut off: each paragraph has the height its text needs.
        if (label->wordWrap())
            QVERIFY(label->height() >= label->heightForWidth(label->width()));
    }
    // The heading Label1 is 20.25 points, compared with QCOMPARE's fuzzy comparison for doubles.
    QCOMPARE(find<QLabel>(&window, "Label1")->font().pointSizeF(), 20.25);

    // The OK control is a boxed QLabel named Label7, not a button; it has an 18-point font and a
    // pointing-hand cursor.
    auto* ok = find<QLabel>(&window, "Label7");
    QCOMPARE(ok->text(), QString("OK"));
    QCOMPARE(ok->font().pointSizeF(), 18.0);
    QCOMPARE(ok->frameShape(), QFrame::Box);
    QCOMPARE(ok->cursor().shape(), Qt::PointingHandCursor);
    // The logo pixmap must be loaded, whatever it shows.
    QVERIFY(!find<QLabel>(&window, "logo")->pixmap().isNull());
    // Only the OK label acts; there is no other control.
    QVERIFY(window.findChildren<QAbstractButton*>().isEmpty());
}

void AboutWelcomeTest::welcome_closes_only_with_ok() {
    WelcomeWindow window;
    window.show();
    // Waits until the window is on screen, so the key presses below reach a mapped window.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // None of Escape, Return, Space or the letter O may close the window.
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space, Qt::Key_O})
        QTest::keyClick(&window, key);
    QVERIFY(window.isVisible());
    // Only a click on the OK label closes it, and the result is Accepted.
    QTest::mouseClick(find<QLabel>(&window, "Label7"), Qt::LeftButton);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Accepted));
}

WINDOW_TEST_MAIN(AboutWelcomeTest)
#include "about_welcome_test.moc"
