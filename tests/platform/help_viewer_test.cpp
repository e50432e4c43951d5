// The help file reader and the help viewer: topics, links, history, contents, pop-ups,
// missing topics and a missing file.
#include "platform_qt/help_viewer.h"
#include "window_test_main.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace gallopex;

namespace {

// CRLF line ends, with lines before the first @topic that belong to no topic. Parsing drops the
// CR, leaving "\n" at the end of the body.
const char* const CRLF_HELP = "Comment header, ignored.\r\n"
                              "<p>Not part of any topic.</p>\r\n"
                              "@topic 12 Horse number\r\n"
                              "<p>Left.</p>\r\n";

// The main fixture. An "@topic N Title" line starts each topic, and the blanks around the title
// are trimmed. Topic 8 appears twice so the test can check that the first is kept. Topic 1 links
// with "topic:N" addresses and shows a picture from help/ under the data folder.
const char* const HELP_TEXT =
    "This line is a comment before the first topic.\n"
    "@topic 1 Contents\n"
    "<h1>Gallopex Help</h1>\n"
    "<p>See <a href=\"topic:8\">the graph</a> or <a href=\"topic:10\">options</a>.</p>\n"
    "<p><img src=\"help/dot.png\"></p>\n"
    "@topic 8   The accuracy graph  \n"
    "<p>Cells above the axis mean a win.</p>\n"
    "@topic 10 Options\n"
    "<p>Weights and sounds.</p>\n"
    "@topic 15 Weight carried\n"
    "<p>The weight is printed beside the age.</p>\n"
    "@topic 8 A second topic 8\n"
    "<p>Ignored.</p>\n";

// The page as plain text, so checks match the words and not the HTML.
QString page_text(HelpBrowser* browser) {
    return browser->toPlainText();
}

} // namespace

// init gives each test a fresh help file, picture and HelpViewer, and cleanup destroys the viewer,
// so no window or history carries over.
class HelpViewerTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void parses_topics();
    void parses_crlf_and_comment_header();
    void picture_files_data();
    void picture_files();

    void opens_at_topic_with_contents();
    void follows_links_and_history();
    void contents_list_shows_topic();
    void missing_topic_shows_short_page();
    void missing_file_shows_short_page();
    void loads_pictures_from_data_folder();
    void quit_closes_window_and_popup();
    void help_window_survives_closing_dialog();

    void popup_shows_topic_and_closes_on_escape();
    void popup_closes_on_click();
    void popup_sits_at_pointer_or_over_calling_window();
    void popup_for_missing_topic_shows_nothing();

private:
    // Holds glpx.hlp and help/dot.png. The viewer is given this folder as its data folder.
    QTemporaryDir folder_;
    std::unique_ptr<HelpViewer> viewer_;
};

// The viewer is made last, once the file and the picture exist. The picture is 7 by 5 so a later
// test can tell it apart by its size.
void HelpViewerTest::init() {
    QVERIFY(folder_.isValid());
    QFile file(folder_.filePath("glpx.hlp"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(HELP_TEXT);
    file.close();
    QDir(folder_.path()).mkdir("help");
    QImage dot(7, 5, QImage::Format_RGB32);
    dot.fill(Qt::red);
    QVERIFY(dot.save(folder_.filePath("help/dot.png")));
    viewer_ = std::make_unique<HelpViewer>(folder_.filePath("glpx.hlp"), folder_.path());
}

// qWait(0) runs the events posted while the windows closed before the next test starts.
void HelpViewerTest::cleanup() {
    viewer_.reset();
    QTest::qWait(0);
}

// Four topics, not five, because the second topic 8 is dropped. Nothing before the first @topic
// enters topic 1. topic() gives a null result for an unknown number such as 2.
void HelpViewerTest::parses_topics() {
    const HelpFile file = HelpFile::parse(HELP_TEXT);
    QCOMPARE(file.topics().size(), 4);
    QCOMPARE(file.topics()[0].number, 1);
    QCOMPARE(file.topics()[1].title, QString("The accuracy graph"));
    QVERIFY(file.topic(8)->body.contains("Cells above the axis"));
    QVERIFY(!file.topic(8)->body.contains("Ignored")); // the first topic 8 is kept
    QVERIFY(!file.topic(1)->body.contains("comment before"));
    QVERIFY(file.topic(10)->body.endsWith("<p>Weights and sounds.</p>"));
    QVERIFY(!file.topic(2));
}

void HelpViewerTest::parses_crlf_and_comment_header() {
    const HelpFile file = HelpFile::parse(CRLF_HELP);
    QCOMPARE(file.topics().size(), 1);
    QCOMPARE(file.topic(12)->title, QString("Horse number"));
    QCOMPARE(file.topic(12)->body, QString("<p>Left.</p>\n"));
    // A text with no @topic line, and a file that does not exist, both give an empty HelpFile.
    QVERIFY(HelpFile::parse("no topics at all\n").empty());
    QVERIFY(HelpFile::load(folder_.filePath("missing.hlp")).empty());
    // A pipe or a device in the help file's place gives no help at once.
    const QString pipe = folder_.filePath("pipe.hlp");
    // mkfifo makes a named pipe. load must come back empty at once rather than wait for a writer,
    // and /dev/urandom, which has no end, also gives nothing.
    QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    QVERIFY(HelpFile::load(pipe).empty());
    QVERIFY(HelpFile::load("/dev/urandom").empty());
}

// help_picture_file keeps ":/" resource paths written with either topic: or qrc:, and puts
// relative paths under the data folder. Web and absolute file addresses give an empty string.
void HelpViewerTest::picture_files_data() {
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("expected");
    QTest::newRow("resource") << QUrl("topic::/pictures/logo.svg") << ":/pictures/logo.svg";
    QTest::newRow("qrc resource") << QUrl("qrc:/pictures/logo.svg") << ":/pictures/logo.svg";
    QTest::newRow("relative to data folder")
        << QUrl("topic:help/graph.png") << "/data/help/graph.png";
    QTest::newRow("plain relative") << QUrl("help/graph.png") << "/data/help/graph.png";
    QTest::newRow("web address") << QUrl("http://example.org/x.png") << "";
    QTest::newRow("absolute file") << QUrl("file:///etc/x.png") << "";
}

void HelpViewerTest::picture_files() {
    QFETCH(QUrl, url);
    QFETCH(QString, expected);
    QCOMPARE(help_picture_file(url, "/data"), expected);
}

// show_topic opens and shows the window, lists every topic in file order, and selects the shown
// topic's row, so topic 8 is row 1.
void HelpViewerTest::opens_at_topic_with_contents() {
    viewer_->show_topic(8);
    HelpWindow* window = viewer_->window();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QString("Gallopex Help"));
    QVERIFY(page_text(window->browser()).contains("Cells above the axis mean a win."));
    QCOMPARE(window->contents()->count(), 4);
    QCOMPARE(window->contents()->item(1)->text(), QString("The accuracy graph"));
    QCOMPARE(window->contents()->currentRow(), 1);

    // A second call reuses the window.
    viewer_->show_topic(10);
    QCOMPARE(viewer_->window(), window);
    QVERIFY(page_text(window->browser()).contains("Weights and sounds."));
    QCOMPARE(window->contents()->currentRow(), 2);
}

void HelpViewerTest::follows_links_and_history() {
    viewer_->show_topic(1);
    HelpBrowser* browser = viewer_->window()->browser();
    QSignalSpy back(browser, &QTextBrowser::backwardAvailable);
    // Following a topic link is what a click on it does.
    emit browser->anchorClicked(QUrl("topic:10"));
    QVERIFY(page_text(browser).contains("Weights and sounds."));
    QVERIFY(browser->isBackwardAvailable());
    // Going back shows topic 1 again, whose plain text keeps only the links' words.
    browser->backward();
    QVERIFY(page_text(browser).contains("See the graph or options."));
    QVERIFY(browser->isForwardAvailable());
    browser->forward();
    QVERIFY(page_text(browser).contains("Weights and sounds."));
}

// Row 3 is topic 15: clicking a row shows that topic and leaves its row selected.
void HelpViewerTest::contents_list_shows_topic() {
    viewer_->show_topic(1);
    HelpWindow* window = viewer_->window();
    QListWidget* contents = window->contents();
    emit contents->itemClicked(contents->item(3));
    QVERIFY(page_text(window->browser()).contains("The weight is printed beside the age."));
    QCOMPARE(contents->currentRow(), 3);
}

// An unknown number still opens the window, with a short page that names the number and no row
// selected.
void HelpViewerTest::missing_topic_shows_short_page() {
    viewer_->show_topic(42);
    HelpWindow* window = viewer_->window();
    QVERIFY(window);
    QVERIFY(page_text(window->browser()).contains("Topic not available"));
    QVERIFY(page_text(window->browser()).contains("Help topic 42 is not in the help file."));
    QCOMPARE(window->contents()->selectedItems().size(), 0);
}

// Without a help file the window still opens, with a notice and an empty contents list, but no
// pop-up is made.
void HelpViewerTest::missing_file_shows_short_page() {
    HelpViewer viewer(folder_.filePath("nowhere/glpx.hlp"), folder_.filePath("nowhere"));
    viewer.show_topic(1);
    QVERIFY(viewer.window());
    QVERIFY(page_text(viewer.window()->browser()).contains("Help not available"));
    QCOMPARE(viewer.window()->contents()->count(), 0);
    viewer.show_popup(12);
    QVERIFY(!viewer.popup());
}

void HelpViewerTest::loads_pictures_from_data_folder() {
    viewer_->show_topic(1);
    HelpBrowser* browser = viewer_->window()->browser();
    // The page's source() is the base a relative picture path resolves against. The 7 by 5 size
    // shows the image came from the data folder, and a missing picture gives a null image.
    const QVariant picture = browser->loadResource(
        QTextDocument::ImageResource, browser->source().resolved(QUrl("help/dot.png")));
    QCOMPARE(picture.value<QImage>().size(), QSize(7, 5));
    const QVariant missing =
        browser->loadResource(QTextDocument::ImageResource, QUrl("topic:help/none.png"));
    QVERIFY(missing.value<QImage>().isNull());
}

// quit hides the window at once. The window and the pop-up are gone only once events have run,
// hence QTRY_VERIFY on the QPointers.
void HelpViewerTest::quit_closes_window_and_popup() {
    viewer_->show_topic(1);
    viewer_->show_popup(15);
    QPointer<HelpWindow> window = viewer_->window();
    QVERIFY(viewer_->popup());
    viewer_->quit();
    QVERIFY(!window->isVisible());
    QTRY_VERIFY(!window);
    QTRY_VERIFY(!viewer_->popup());
    // Quitting again, or with nothing open, is harmless.
    viewer_->quit();
}

// The dialog is modal and active when help is asked for. Once it is deleted, the help window is
// moved to the main window and stays open rather than going with the dialog.
void HelpViewerTest::help_window_survives_closing_dialog() {
    QWidget main_window;
    main_window.show();
    auto* dialog = new QDialog(&main_window);
    dialog->setModal(true);
    dialog->show();
    QApplication::setActiveWindow(dialog);
    QTRY_COMPARE(QApplication::activeModalWidget(), dialog);

    viewer_->show_topic(10);
    QPointer<HelpWindow> window = viewer_->window();
    // While the dialog is open the help must belong to it, or the dialog would block it.
    QCOMPARE(window->parentWidget(), dialog);

    dialog->accept();
    delete dialog;
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->parentWidget(), &main_window);
    viewer_->quit();
}

// The pop-up is a Qt::Popup window sized to its text: narrower than 420 pixels and less than 40
// taller than the text, with the whole text in view.
void HelpViewerTest::popup_shows_topic_and_closes_on_escape() {
    viewer_->show_popup(15);
    QPointer<HelpPopup> popup = viewer_->popup();
    QVERIFY(popup);
    QVERIFY(popup->isVisible());
    QVERIFY(popup->windowFlags().testFlag(Qt::Popup));
    QVERIFY(page_text(popup->browser()).contains("The weight is printed beside the age."));
    // Small and snug: the text fits without scrolling, with no empty space below it.
    const QSizeF text = popup->browser()->document()->size();
    QVERIFY(popup->width() < 420);
    QVERIFY(text.width() <= popup->browser()->width());
    QVERIFY(text.height() <= popup->browser()->height());
    QVERIFY(popup->height() < text.height() + 40);
    QTest::keyClick(popup, Qt::Key_Escape);
    QTRY_VERIFY(!popup);

    // A second pop-up replaces the first.
    viewer_->show_popup(8);
    QPointer<HelpPopup> first = viewer_->popup();
    viewer_->show_popup(10);
    // Opening a second pop-up deletes the first, not only hides it.
    QTRY_VERIFY(!first);
    QVERIFY(viewer_->popup());
}

// A left click inside the text closes the pop-up.
void HelpViewerTest::popup_closes_on_click() {
    viewer_->show_popup(15);
    QPointer<HelpPopup> popup = viewer_->popup();
    QVERIFY(popup);
    QTest::mouseClick(popup->browser()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_VERIFY(!popup);
}

// The pop-up's parent is the active window. With the pointer over the window, the pop-up is
// centred 18 pixels below the pointer, within 3 pixels for the window frame.
void HelpViewerTest::popup_sits_at_pointer_or_over_calling_window() {
    QWidget wizard;
    wizard.setGeometry(200, 150, 500, 400);
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    QApplication::setActiveWindow(&wizard);
    QTRY_COMPARE(QApplication::activeWindow(), &wizard);

    // Asked from a "?" button: just below the pointer.
    const QPoint button(450, 300);
    QCursor::setPos(button);
    QTRY_COMPARE(QCursor::pos(), button);
    viewer_->show_popup(15);
    QVERIFY(viewer_->popup());
    QCOMPARE(viewer_->popup()->parentWidget(), &wizard);
    QRect shown = viewer_->popup()->frameGeometry();
    // (A window system may shift a window by its frame's few pixels.)
    QVERIFY(qAbs(shown.top() - (button.y() + 18)) <= 3);
    QVERIFY(qAbs(shown.center().x() - button.x()) <= 3);
    viewer_->popup()->close();

    // With the pointer away from the window: over the middle of the window.
    QCursor::setPos(5, 5);
    QTRY_COMPARE(QCursor::pos(), QPoint(5, 5));
    viewer_->show_popup(15);
    shown = viewer_->popup()->frameGeometry();
    QVERIFY(qAbs(shown.center().x() - wizard.frameGeometry().center().x()) <= 3);
    QVERIFY(wizard.frameGeometry().contains(shown.topLeft()));
    viewer_->popup()->close();
}

// A topic missing from the file gives no pop-up, and the main help window is not opened instead.
void HelpViewerTest::popup_for_missing_topic_shows_nothing() {
    viewer_->show_popup(13);
    QVERIFY(!viewer_->popup());
    QVERIFY(!viewer_->window());
}

// WINDOW_TEST_MAIN provides main for this class. The .moc include builds the Q_OBJECT code for a
// class declared in a .cpp file.
WINDOW_TEST_MAIN(HelpViewerTest)
#include "help_viewer_test.moc"
