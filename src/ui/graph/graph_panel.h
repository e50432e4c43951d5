// The graph panel `ac_graph`: 618 x 263 pixels of twenty rows and ten race columns. The
// upper ten rows (labelled "Race   10" down to "Race    1") hold each race's "won" cell,
// the lower ten ("Race    1" down to "Race   10") its "did not win" cell, with a black axis
// between them; the cells of race n sit on the rows labelled n, so the races form a
// diagonal that starts next to the axis. A light-green header row shows the race times.
//
// Each race cell is a filled box (`gwin`(n), `glose`(n)) carrying its bold caption label
// (`gwinlab`(n), `gloselab`(n)) with the horse's tooltip; every other cell is a fixed grey
// box.
#pragma once

#include "analysis/accuracy.h"

#include <QWidget>

#include <array>

class QLabel;

namespace gallopex::ui {

class GraphPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int WIDTH = 618;
    static constexpr int HEIGHT = 263;
    static constexpr int COLUMN_WIDTH = 56;
    static constexpr int ROW_STEP = 12;
    static constexpr int CELL_HEIGHT = 13;
    static constexpr int AXIS_Y = 132;
    static constexpr int AXIS_HEIGHT = 9;
    static constexpr int LOWER_Y = 140;
    static constexpr int ROWS = 20;

    explicit GraphPanel(QWidget* parent = nullptr);

    // The font of the cells' captions ("TR", "2R", "TR/2R", "-") and of the "Race Time"
    // header: 8.25 points, which is 11 pixels at 96 per inch.
    static QFont caption_font(bool bold);

    // The text of row label i (1..20): "Race" and the race number right-aligned in five.
    static QString glab(int row);
    // The top of row label i (1..20).
    static int row_y(int row);
    // The left of race column n (1..10); 0 is the label column.
    static int column_x(int column) { return COLUMN_WIDTH * column; }
    // The rows holding race n's cells.
    static int win_row(int race) { return 11 - race; }
    static int lose_row(int race) { return 10 + race; }

    // Shows the ten columns of an analysis.
    void show_graph(const AccuracyGraph& graph);

    QLabel* rtime(int column) const { return columns_[column].rtime; }
    QWidget* gwin(int column) const { return columns_[column].gwin; }
    QLabel* gwinlab(int column) const { return columns_[column].gwinlab; }
    QWidget* glose(int column) const { return columns_[column].glose; }
    QLabel* gloselab(int column) const { return columns_[column].gloselab; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Column {
        QLabel* rtime = nullptr;
        QWidget* gwin = nullptr;
        QLabel* gwinlab = nullptr;
        QWidget* glose = nullptr;
        QLabel* gloselab = nullptr;
    };

    std::array<Column, GRAPH_COLUMNS + 1> columns_{}; // 1..10
};

} // namespace gallopex::ui
