/*
 * Shows the accuracy graph: a painted grid with a header row of race times over the race columns
 * and labelled rows. Over the grid, each column has child widgets: a race-time label and a win
 * cell and a lose cell. The constructor builds these widgets once. show_graph then only refills
 * their colours, captions and tool tips from an AccuracyGraph, while paintEvent draws the fixed
 * grid beneath them.
 */
#include "ui/graph/graph_panel.h"

#include "commands/screen_colours.h"
#include "qt_text/latin1.h"
#include "ui/common/colours.h"
#include "ui/common/plain_text.h"
#include "ui/common/ui_fonts.h"

#include <QLabel>
#include <QPainter>

namespace gallopex::ui {

namespace {

const QColor HEADER_COLOUR(192, 255, 192);
constexpr int TEXT_MARGIN = 3;
// The right edge is COLUMN_WIDTH times one more than the race columns, with the label column
// counted.
constexpr int RIGHT_EDGE = GraphPanel::COLUMN_WIDTH * (GRAPH_COLUMNS + 1);

// The inside of a cell, within its one-pixel border.
QRect cell_inside(int column, int y) {
    // The inside lies between the lines paintEvent draws at y and at y+CELL_HEIGHT-1, and between
    // column_x and column_x+COLUMN_WIDTH, hence the sizes COLUMN_WIDTH-1 and CELL_HEIGHT-2.
    return QRect(GraphPanel::column_x(column) + 1, y + 1, GraphPanel::COLUMN_WIDTH - 1,
                 GraphPanel::CELL_HEIGHT - 2);
}

// A filled box `<name>n` with its caption label `<name>labn` on top; the box's colour is
// its window colour.
QWidget* make_cell(QWidget* parent, const QString& name, int n, QLabel*& caption) {
    auto* box = new QWidget(parent);
    box->setObjectName(name + QString::number(n));
    box->setAutoFillBackground(true);
    // The caption is the box's child, so it moves with the box; the constructor later gives it the
    // box's whole rect.
    caption = new QLabel(box);
    caption->setObjectName(name + QStringLiteral("lab") + QString::number(n));
    caption->setFont(GraphPanel::caption_font(true));
    caption->setAlignment(Qt::AlignCenter);
    return box;
}

void show_cell(QWidget* box, QLabel* caption, const GraphCell& cell) {
    // The box paints its Window colour through autoFillBackground, so the palette is copied,
    // changed and set back.
    QPalette colours = box->palette();
    colours.setColor(QPalette::Window, qt_colour(graph_colour(cell.mark)));
    box->setPalette(colours);
    caption->setText(to_qt(cell.caption));
    set_plain_tooltip(caption, to_qt(cell.tooltip)); // holds a horse's name
}

} // namespace

GraphPanel::GraphPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ac_graph"));
    setFixedSize(WIDTH, HEIGHT);
    setFont(sans_font(11, false));

    for (int n = 1; n <= GRAPH_COLUMNS; ++n) {
        Column& column = columns_[n];
        column.rtime = new QLabel(this);
        column.rtime->setObjectName(QStringLiteral("rtime%1").arg(n));
        column.rtime->setAlignment(Qt::AlignCenter);
        column.rtime->setGeometry(cell_inside(n, 0));

        column.gwin = make_cell(this, QStringLiteral("gwin"), n, column.gwinlab);
        column.gwin->setGeometry(cell_inside(n, row_y(win_row(n))));
        column.glose = make_cell(this, QStringLiteral("glose"), n, column.gloselab);
        column.glose->setGeometry(cell_inside(n, row_y(lose_row(n))));
        column.gwinlab->setGeometry(column.gwin->rect());
        column.gloselab->setGeometry(column.glose->rect());
    }
    // A default AccuracyGraph gives every cell a colour and a caption before the first real graph
    // arrives.
    show_graph(AccuracyGraph{});
}

QFont GraphPanel::caption_font(bool bold) {
    return sans_font(11, bold);
}

QString GraphPanel::glab(int row) {
    // Upper rows count down and lower rows count up. With ten columns, row 1 is race 10, row 10 is
    // race 1, row 11 is race 1 and row 20 is race 10. The number is right-aligned in five
    // characters.
    const int race = row <= GRAPH_COLUMNS ? GRAPH_COLUMNS + 1 - row : row - GRAPH_COLUMNS;
    return QStringLiteral("Race%1").arg(race, 5);
}

int GraphPanel::row_y(int row) {
    // Upper rows start at ROW_STEP; lower rows restart at LOWER_Y, with row GRAPH_COLUMNS+1 placed
    // exactly there.
    return row <= GRAPH_COLUMNS ? ROW_STEP * row : LOWER_Y + ROW_STEP * (row - GRAPH_COLUMNS - 1);
}

void GraphPanel::show_graph(const AccuracyGraph& graph) {
    for (int n = 1; n <= GRAPH_COLUMNS; ++n) {
        const GraphColumn& shown = graph[n];
        columns_[n].rtime->setText(to_qt(shown.racetime));
        show_cell(columns_[n].gwin, columns_[n].gwinlab, shown.win);
        show_cell(columns_[n].glose, columns_[n].gloselab, shown.lose);
    }
}

void GraphPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);

    // The header row, across the label column and the ten race columns.
    painter.fillRect(QRect(0, 0, RIGHT_EDGE, CELL_HEIGHT), HEADER_COLOUR);
    painter.setPen(Qt::black);
    // n = 0 also boxes the label column's header.
    for (int n = 0; n <= GRAPH_COLUMNS; ++n)
        painter.drawRect(column_x(n), 0, COLUMN_WIDTH, CELL_HEIGHT - 1);
    painter.setFont(caption_font(false));
    painter.drawText(QRect(0, 0, COLUMN_WIDTH, CELL_HEIGHT), Qt::AlignCenter,
                     QStringLiteral("Race Time"));
    painter.setFont(font());

    // The twenty rows: the label, then ten grey cells (the race cells cover theirs).
    const QColor empty = qt_colour(EMPTY_CELL);
    for (int row = 1; row <= ROWS; ++row) {
        const int y = row_y(row);
        for (int n = 1; n <= GRAPH_COLUMNS; ++n) {
            painter.fillRect(cell_inside(n, y), empty);
            painter.drawRect(column_x(n), y, COLUMN_WIDTH, CELL_HEIGHT - 1);
        }
        // "Race" at the left and the number at the right, so the numbers line up.
        const QString label = glab(row);
        const QRect text_area(TEXT_MARGIN, y, COLUMN_WIDTH - 2 * TEXT_MARGIN, CELL_HEIGHT);
        // label.left(4) is "Race", and the rest, trimmed of its padding, is the number.
        painter.drawText(text_area, Qt::AlignLeft | Qt::AlignVCenter, label.left(4));
        painter.drawText(text_area, Qt::AlignRight | Qt::AlignVCenter, label.mid(4).trimmed());
    }

    // The bar is RIGHT_EDGE + 1 wide, so it also covers the pixel column at RIGHT_EDGE itself.
    painter.fillRect(QRect(0, AXIS_Y, RIGHT_EDGE + 1, AXIS_HEIGHT), Qt::black);
}

} // namespace gallopex::ui

#include "moc_graph_panel.cpp"
