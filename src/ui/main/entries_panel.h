// The entries panel `Picture1`: ten rows of the database list over a background picture,
// the name field `editfield` and the tutorial pointer `starthere2`. The panel only draws
// what it is told; the main window decides what each row shows.
//
// Row r (1..10) sits at y = 8 + 16 (r - 1): the icon `meetimg`(r) at x 8 (a meeting icon
// or a tree connector), `raceimg`(r) at x 24, the caption `mrlabel`(r) at x 31 (meetings,
// bold) or x 48 (races), and the date `datemade`(r) at x 408, right-aligned.
#pragma once

#include "model/model.h"

#include <QFrame>
#include <QLabel>

#include <array>

class QScrollBar;

namespace gallopex::ui {

class NameField;

class EntriesPanel : public QFrame {
    Q_OBJECT
public:
    static constexpr int WIDTH = 585;
    static constexpr int HEIGHT = 178;

    // The y of row r's caption, and of the name field placed over it (2 pixels higher).
    static int row_y(int row) { return 8 + 16 * (row - 1); }
    static int field_y(int row) { return row_y(row) - 2; }

    explicit EntriesPanel(QWidget* parent = nullptr);

    void show_meeting(int row, const QString& caption, const QString& date);
    void show_race(int row, const QString& caption, const QString& date);
    // The race connector of a row: "divider" (corner) or "divider2" (tee).
    void set_connector(int row, const QString& name);
    void clear_row(int row);

    // Both labels of the row in the selection colours, or plain.
    void set_highlight(int row, bool highlighted);
    bool is_highlighted(int row) const { return rows_[row].highlighted; }
    // True when the row shows a race (its race icon is set).
    bool shows_race(int row) const;

    // The picture a row's icon shows ("" for none), for tests and tools.
    QString icon_picture(int row) const;
    QString race_icon_picture(int row) const;
    QLabel* caption_label(int row) const { return rows_[row].mrlabel; }

    NameField* name_field() const { return editfield_; }
    QLabel* pointer() const { return starthere2_; }

    // Where the mouse wheel over the list goes.
    void set_wheel_target(QScrollBar* scroller) { wheel_target_ = scroller; }

signals:
    void row_clicked(int row);
    void row_double_clicked(int row);
    // Delete or Backspace while the panel has the keyboard focus.
    void delete_key_pressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QLabel* meetimg = nullptr;
        QLabel* raceimg = nullptr;
        QLabel* mrlabel = nullptr;
        QLabel* datemade = nullptr;
        bool highlighted = false;
    };

    void set_icon(QLabel* label, const QString& name);
    void paint_labels(int row, bool highlighted);

    std::array<Row, VISIBLE_ROWS + 1> rows_{}; // rows 1..10
    NameField* editfield_;
    QLabel* starthere2_;
    QScrollBar* wheel_target_ = nullptr;
    QFont regular_;
    QFont bold_;
};

} // namespace gallopex::ui
