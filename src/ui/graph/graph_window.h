// The graph window `graphresults`: the accuracy of a meeting's predictions over its first
// ten races (see analysis/accuracy.h), with a colour key, and its printout. It runs beside
// the main window, which stays locked (`window_level` 1, entry commands off) until the
// graph tells it that it has closed.
#pragma once

#include "analysis/accuracy.h"
#include "model/model.h"
#include "platform/platform.h"
#include "printing/graph_printout.h"

#include <QMainWindow>

#include <cstdint>
#include <string>

class QAction;
class QCheckBox;
class QImage;
class QLabel;

namespace gallopex::ui {

class GraphPanel;

class GraphWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int WIDTH = 639;
    static constexpr int HEIGHT = 476;

    GraphWindow(Model& model, Platform& platform, QWidget* parent);

    // --- Set by the opener, before update_graph ------------------------------------------
    void set_insertpos(int16_t position) { insertpos_ = position; }
    void set_insertnum(int16_t races) { insertnum_ = races; }
    void set_meetname(const std::string& name);

    // Runs the analysis of the meeting afresh and shows it.
    void update_graph();

    // "&Print Graph": the printer dialog, then the page half a second later.
    void print_graph();

    // The graph panel drawn into a picture of its own size, as the printout shows it.
    QImage graph_picture() const;
    GraphPrintContent print_content() const;

    int16_t insertpos() const { return insertpos_; }
    int16_t insertnum() const { return insertnum_; }
    int16_t show_second_flag() const { return show_second_flag_; }
    const std::string& meetname() const { return meetname_; }
    GraphPanel* panel() const { return ac_graph_; }

signals:
    // The window has closed: the main window is free again.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build_menus();
    void build_header(QWidget* parent);
    void on_show_second_clicked(bool ticked);

    Model& model_;
    Platform& platform_;

    int16_t insertpos_ = 0;
    int16_t insertnum_ = 0;
    int16_t show_second_flag_ = 1;
    std::string meetname_ = NO_NAME;

    QLabel* meetname_label_ = nullptr;
    GraphPanel* ac_graph_ = nullptr;
    QCheckBox* show_second_ = nullptr;
};

} // namespace gallopex::ui
