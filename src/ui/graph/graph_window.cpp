/*
 * Builds the fixed-size graph window: a white header with the meeting's name and a four-line
 * colour key, two paragraphs of explanation, the graph panel centred below them, and a checkbox
 * for the second top rated horses. The opener's setters store the insert position, race count and
 * meeting name. update_graph passes those values, with the checkbox flag, to the analysis and
 * gives the result to the panel. Ticking the checkbox stores the flag and runs the analysis again.
 * Printing renders the panel into a picture through a callback that returns nothing once the
 * window has been deleted, and closing emits closed.
 */
#include "ui/graph/graph_window.h"

#include "commands/screen_colours.h"
#include "qt_text/latin1.h"
#include "ui/common/colours.h"
#include "ui/common/menu_action.h"
#include "ui/common/menu_keys.h"
#include "ui/common/named.h"
#include "ui/common/page_image.h"
#include "ui/common/pictures.h"
#include "ui/common/plain_text.h"
#include "ui/common/ui_fonts.h"
#include "ui/graph/graph_panel.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>

namespace gallopex::ui {

namespace {

// Layout of the window's client area below the menu bar, in pixels.
constexpr int GRAPH_MARGIN = 10;
constexpr int HEADER_HEIGHT = 74;
constexpr int NAME_WIDTH = 370;
constexpr int KEY_X = 396;
constexpr int KEY_ROW_STEP = 16;
// The swatches start at x 436 and their meanings at x 474, so each meaning is 639 - 474 - 4 = 161
// pixels wide.
constexpr int SWATCH_X = KEY_X + 40;
constexpr int KEY_TEXT_X = SWATCH_X + 38;
constexpr int EXPLANATION_Y = HEADER_HEIGHT + 6;
constexpr int EXPLANATION_HEIGHT = 30;
// Worked out: the explanations start at y 80, the graph at 80 + 60 + 6 = 146, and the checkbox at
// 146 + 263 + 6 = 415.
constexpr int GRAPH_Y = EXPLANATION_Y + 2 * EXPLANATION_HEIGHT + 6;
constexpr int CHECK_Y = GRAPH_Y + GraphPanel::HEIGHT + 6;

const char* const EXPLANATION_1 =
    "The below graph shows how Gallopex performed when predicting the results of the first 10 "
    "races in this meeting. The analysis has compared the \"Actual Results\" with the "
    "\"Predicted Results\" of each race.";
const char* const EXPLANATION_2 =
    "You must have specified the actual results in each race, for the analysis to work "
    "correctly. For more information on this graph, check the Help.";

constexpr int HELP_TOPIC = 8;

void set_background(QWidget* widget, const QColor& colour) {
    // A plain QWidget or QLabel paints no background unless auto-fill is on, so without this line
    // the Window colour set below would not show.
    widget->setAutoFillBackground(true);
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Window, colour);
    widget->setPalette(colours);
}

QLabel* make_label(QWidget* parent, const char* name, const QString& text, const QRect& where,
                   const QFont& font) {
    // Every child of the window is placed at an absolute rectangle, because the window uses no
    // layouts.
    QLabel* label = named(plain_label(text, parent, font), name);
    label->setGeometry(where);
    return label;
}

// One line of the key: a swatch of the cell colour with its caption, then the meaning.
void add_key_entry(QWidget* header, int row, Rgb colour, const char* caption, const char* meaning) {
    // The four rows of the key sit at y 8, 24, 40 and 56; the last row ends at 70, inside the
    // 74-pixel header.
    const int y = 8 + KEY_ROW_STEP * row;
    // The last two entries pass an empty caption, so they show blank swatches of their colour.
    auto* swatch = new QLabel(QString::fromLatin1(caption), header);
    swatch->setObjectName(QStringLiteral("key_swatch%1").arg(row + 1));
    swatch->setGeometry(SWATCH_X, y, 30, 14);
    swatch->setFrameShape(QFrame::Box);
    swatch->setAlignment(Qt::AlignCenter);
    swatch->setFont(GraphPanel::caption_font(true));
    set_background(swatch, qt_colour(colour));

    auto* text = new QLabel(QString::fromLatin1(meaning), header);
    text->setObjectName(QStringLiteral("key_text%1").arg(row + 1));
    text->setFont(sans_font(11, false));
    // Placed one pixel above the swatch, 161 pixels wide, in the normal 11-pixel font.
    text->setGeometry(KEY_TEXT_X, y - 1, GraphWindow::WIDTH - KEY_TEXT_X - 4, 16);
}

} // namespace

GraphWindow::GraphWindow(Model& model, Platform& platform, QWidget* parent)
    : QMainWindow(parent), model_(model), platform_(platform) {
    setObjectName(QStringLiteral("graphresults"));
    setWindowTitle(QStringLiteral("Graph of Analysis (Actual -> Predicted Results)"));
    setWindowIcon(QIcon(picture(QStringLiteral("app_icon"), QSize(64, 64))));
    // The window is deleted after it closes, which is why print_graph guards itself with a
    // QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    // A separate, fixed-size window: no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    auto* central = new QWidget(this);
    setCentralWidget(central);

    build_header(central);

    // Each paragraph is 639 - 20 = 619 pixels wide and 30 pixels tall; the two start at y 80 and y
    // 110.
    const int text_width = WIDTH - 2 * GRAPH_MARGIN;
    for (int line = 0; line < 2; ++line) {
        auto* explanation =
            make_label(central, line == 0 ? "explanation1" : "explanation2",
                       QString::fromLatin1(line == 0 ? EXPLANATION_1 : EXPLANATION_2),
                       QRect(GRAPH_MARGIN, EXPLANATION_Y + line * EXPLANATION_HEIGHT, text_width,
                             EXPLANATION_HEIGHT),
                       sans_font(11, false));
        explanation->setWordWrap(true);
        explanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    ac_graph_ = new GraphPanel(central);
    // Centred by integer division: (639 - 618) / 2 = 10.
    ac_graph_->move((WIDTH - GraphPanel::WIDTH) / 2, GRAPH_Y);

    show_second_ = new QCheckBox(QStringLiteral("Show 2nd Top Rated Horses"), central);
    show_second_->setObjectName(QStringLiteral("show_second"));
    show_second_->setFont(sans_font(11, false));
    // Starts ticked, to match the default show_second_flag_ of 1.
    show_second_->setChecked(true);
    show_second_->setGeometry(GRAPH_MARGIN, CHECK_Y, 260, 20);
    // clicked fires only on a user click, not on setChecked, so the line above does not start an
    // analysis.
    connect(show_second_, &QCheckBox::clicked, this, &GraphWindow::on_show_second_clicked);

    build_menus();
    let_menu_keys_win(*this);
    setFixedSize(WIDTH, HEIGHT);
}

void GraphWindow::build_header(QWidget* parent) {
    auto* header = new QWidget(parent);
    header->setObjectName(QStringLiteral("header"));
    header->setGeometry(0, 0, WIDTH, HEADER_HEIGHT);
    set_background(header, Qt::white);

    // The name spans x 20 to 370 and the full header height, in the 29-pixel font.
    meetname_label_ =
        make_label(header, "meetname", QString(),
                   QRect(2 * GRAPH_MARGIN, 0, NAME_WIDTH - 2 * GRAPH_MARGIN, HEADER_HEIGHT),
                   sans_font(29, false));
    meetname_label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Shows the stored name, NO_NAME until the opener sets one. It can only be shown now, because
    // eliding needs the label's font and width.
    set_meetname(meetname_);

    make_label(header, "key_heading", QStringLiteral("Key:"), QRect(KEY_X, 7, 36, 16),
               sans_font(11, true));
    add_key_entry(header, 0, TOP_RATED, "TR", "Top Rated");
    add_key_entry(header, 1, SECOND_TOP_RATED, "2R", "2nd Top Rated");
    add_key_entry(header, 2, INSUFFICIENT_DATA, "", "Insufficient Data to Graph");
    add_key_entry(header, 3, EMPTY_CELL, "", "Empty Cell");

    // A one-pixel grey rule along the header's bottom row, at y 73.
    auto* rule = new QWidget(header);
    rule->setGeometry(0, HEADER_HEIGHT - 1, WIDTH, 1);
    set_background(rule, QColor(160, 160, 160));
}

void GraphWindow::build_menus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* print = add_menu_action(file, QStringLiteral("&Print Graph"), "file_print_menu",
                                     QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(print, &QAction::triggered, this, &GraphWindow::print_graph);
    file->addSeparator();
    QAction* close_action = add_menu_action(file, QStringLiteral("&Close"), "file_close_menu",
                                            QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(close_action, &QAction::triggered, this, &QWidget::close);

    // A menu-bar item without a menu: it acts when clicked.
    QAction* help = menuBar()->addAction(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("help_menu"));
    // The lambda captures this; the platform opens help topic 8.
    connect(help, &QAction::triggered, this, [this] { platform_.show_help_topic(HELP_TOPIC); });
}

void GraphWindow::set_meetname(const std::string& name) {
    // The full name is stored before it is shortened, so print_content gives the printout the
    // whole name.
    meetname_ = name;
    const QString full = to_qt(name);
    // A long name is shortened to fit beside the key; the tooltip shows it whole.
    const QString shown = QFontMetrics(meetname_label_->font())
                              .elidedText(full, Qt::ElideRight, meetname_label_->width());
    meetname_label_->setText(shown);
    // An empty tooltip when the name fits, so a tooltip appears only on a shortened name.
    set_plain_tooltip(meetname_label_, shown == full ? QString() : full);
}

void GraphWindow::update_graph() {
    // The qualified name calls the namespace-level analysis, not this member. It reads the model
    // with the three stored values.
    ac_graph_->show_graph(
        gallopex::update_graph(model_, insertpos_, insertnum_, show_second_flag_));
}

void GraphWindow::on_show_second_clicked(bool ticked) {
    show_second_flag_ = ticked ? 1 : 0;
    update_graph();
}

QImage GraphWindow::graph_picture() const {
    // The picture is the panel's own size, 618 by 263. It is filled with white first, because a
    // new QImage's pixels are not initialised.
    QImage image(GraphPanel::WIDTH, GraphPanel::HEIGHT, QImage::Format_ARGB32);
    image.fill(Qt::white);
    ac_graph_->render(&image);
    return image;
}

GraphPrintContent GraphWindow::print_content() const {
    GraphPrintContent content;
    content.meetname = meetname_;
    content.graph = page_image(graph_picture());
    return content;
}

void GraphWindow::print_graph() {
    // The window may be closed while the job waits: then nothing is printed.
    QPointer<GraphWindow> self(this);
    // The job calls back later: self becomes null once the closed window has been deleted.
    gallopex::print_graph(platform_, [self]() -> std::optional<GraphPrintContent> {
        if (!self)
            return std::nullopt;
        return self->print_content();
    });
}

void GraphWindow::closeEvent(QCloseEvent* event) {
    // Accepting lets the window close; closed then tells the main window that it is free again.
    event->accept();
    emit closed();
}

} // namespace gallopex::ui

#include "moc_graph_window.cpp"
