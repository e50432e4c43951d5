/*
 * A fixed-size window for editing one race: the constructor builds the menus, heading, details
 * frame, place selectors, ranking list and one hidden box per runner slot, and setup_data then
 * fills them from the race at insertpos_, so set_insertpos must come first. Runner edits go
 * through a HorseWizard, which raises window_level to 2 and stops the boxes taking clicks until it
 * closes. The ranking_ and places_ panels are computed by gallopex free functions and copied into
 * the labels, scroll bar and combo boxes by draw_ranking and draw_places. Race time, runner count
 * and top weight stay in the fields, with the last accepted values kept in the def_ members, until
 * closeEvent writes them back through store_race unless abandon was called.
 */
#include "ui/race_editor/race_editor.h"

#include "commands/screen_colours.h"
#include "model/entry_checks.h"
#include "model/entry_list.h"
#include "model/text.h"
#include "printing/prediction_printout.h"
#include "qt_text/latin1.h"
#include "ui/book/prices_window.h"
#include "ui/common/colours.h"
#include "ui/common/field_box.h"
#include "ui/common/menu_action.h"
#include "ui/common/menu_keys.h"
#include "ui/common/named.h"
#include "ui/common/pictures.h"
#include "ui/common/plain_text.h"
#include "ui/common/race_time_rule.h"
#include "ui/common/rule.h"
#include "ui/common/ui_fonts.h"
#include "ui/common/weight_fields.h"
#include "ui/common/window_memory.h"
#include "ui/race_editor/runner_box.h"
#include "ui/support/about_window.h"
#include "ui/wizards/horse_wizard.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace gallopex::ui {

namespace {

// Layout of the client area below the menu bar, in pixels.
constexpr int EDITOR_MARGIN = 10;
constexpr int FRAMES_Y = 52;
constexpr int FRAMES_HEIGHT = 172;
// Three frames side by side with 8-pixel gaps: details from x 10 to 200, places from 208 to 449,
// and the ranking from RANKING_X 457.
constexpr QRect DETAILS_RECT(EDITOR_MARGIN, FRAMES_Y, 190, FRAMES_HEIGHT);
constexpr QRect PLACES_RECT(208, FRAMES_Y, 241, FRAMES_HEIGHT);
constexpr int RANKING_X = 457;
constexpr int RANKING_ROW_HEIGHT = 14;
// 639 - 10 - 457 = 172 pixels, so the ranking ends at the same right margin as the heading rule.
constexpr int RANKING_WIDTH = RaceEditor::WIDTH - EDITOR_MARGIN - RANKING_X;
constexpr int EDITOR_SCROLLER_WIDTH = 17;
constexpr int RUNNERS_HEADING_Y = 232;
constexpr int BOXES_Y = 256;
constexpr int BOX_GAP = 7;
constexpr int BOX_ROW_GAP = 8;
// Ten columns and nine gaps, centred: half of the leftover width goes to the left, and integer
// division puts any odd pixel on the right.
constexpr int BOXES_X = (RaceEditor::WIDTH - (10 * RunnerBox::WIDTH + 9 * BOX_GAP)) / 2;

// The editor's image (639 x 476 pixels of 4 bytes: 1.2 MiB) and its controls, with room for
// what the main window takes between its preparation and the first opening: what the first
// opening would otherwise take from the system. 3 MiB is the least that leaves the first
// opening at a few pages (2 MiB left it 240, 2.75 MiB 50; docs/performance.md).
constexpr std::size_t WINDOW_MEMORY = 3 << 20;

// Text colour of the close hint and of the double-click hint under the runners heading.
const QColor HINT_GREY(96, 96, 96);
// Score background of a box whose runner is not entered or has no rating.
const QColor SCORE_GREY(240, 240, 240);

} // namespace

void RaceEditor::prepare_drawing(Model& model, Platform& platform, EntriesView& entries) {
    // A function-local flag, so the rehearsal and the memory reservation run once per process
    // however often the main window calls this.
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    // The rehearsal window is destroyed when rehearse_drawing returns, before the memory is taken.
    rehearse_drawing(model, platform, entries);
    take_window_memory_early(WINDOW_MEMORY);
}

// Finding fonts, drawing their glyphs, polishing the controls and running their code the
// first time is most of a first opening; Qt's caches keep it all for every later window.
// So a window is built and drawn once, never shown, and the fonts draw every character a
// race's data may hold, at every quarter of a pixel. The images have the format windows
// are drawn in, so that the glyphs kept are the ones windows use.
void RaceEditor::rehearse_drawing(Model& model, Platform& platform, EntriesView& entries) {
    // A full editor on the stack with insertpos_ 0; setup_data is never called, so it is drawn
    // with empty fields and is destroyed at the end of the function.
    RaceEditor rehearsal(model, platform, entries);
    QImage canvas(rehearsal.size(), QImage::Format_RGB32);
    rehearsal.render(&canvas);

    QPainter painter(&canvas);
    QString characters;
    // The 95 printable ASCII characters from space through tilde.
    for (char c = ' '; c <= '~'; ++c)
        characters += QLatin1Char(c);
    struct Style {
        int pixel_size;
        bool bold;
        bool italic;
    };
    // The sizes and styles the window builds with: 11 plain and bold for the ranking, 11 italic
    // for the hints, 12 for the fields, 12 bold for labels, 14 bold for the Runners heading and 29
    // bold for the meeting name.
    const Style styles[] = {{11, false, false}, {11, true, false}, {11, false, true},
                            {12, false, false}, {12, true, false}, {14, true, false},
                            {29, true, false}};
    for (const Style& style : styles) {
        QFont font = sans_font(style.pixel_size, style.bold);
        font.setItalic(style.italic);
        painter.setFont(font);
        // Four horizontal offsets, a quarter pixel apart, so every sub-pixel position of each
        // glyph is drawn once.
        for (qreal x : {0.0, 0.25, 0.5, 0.75})
            painter.drawText(QPointF(x, 20), characters);
    }
    // Asks for the on and selected pictures at exactly the box size, the same request a shown box
    // makes.
    for (const QString& name : {RunnerBox::ON, RunnerBox::SELECTED})
        picture(name, QSize(RunnerBox::WIDTH, RunnerBox::HEIGHT));
}

RaceEditor::RaceEditor(Model& model, Platform& platform, EntriesView& entries, QWidget* parent)
    : QMainWindow(parent), model_(model), platform_(platform), entries_(entries) {
    setObjectName(QStringLiteral("editrace"));
    setWindowTitle(QStringLiteral("Add / Edit Race Information"));
    // No maximize button: the size is fixed below.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // Qt deletes the window after a close; closed() is emitted from closeEvent before that
    // happens.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* central = new QWidget(this);
    setCentralWidget(central);
    // let_menu_keys_win is given the window only after the menus and their shortcuts exist.
    build_menus();
    let_menu_keys_win(*this);
    build_heading(central);
    build_details(central);
    build_places(central);
    // build_ranking ends with draw_ranking, which copies ranking_ in its default state into the
    // new labels.
    build_ranking(central);
    build_runners(central);
    // Every child is placed at absolute coordinates for this size.
    setFixedSize(WIDTH, HEIGHT);
}

RaceEditor::~RaceEditor() = default;

HorseWizard* RaceEditor::horse_wizard() const {
    // A QPointer, so this becomes null once the wizard object is destroyed.
    return wizard_;
}

// --- Building -------------------------------------------------------------------------

void RaceEditor::build_menus() {
    auto add = add_menu_action;
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file_print_menu_ =
        add(file, QStringLiteral("&Print Results"), "file_print_menu", Qt::CTRL | Qt::Key_P);
    connect(file_print_menu_, &QAction::triggered, this, &RaceEditor::print_results);
    file->addSeparator()->setObjectName(QStringLiteral("sep1"));
    file_close_menu_ = add(file, QStringLiteral("&Close"), "file_close_menu", Qt::CTRL | Qt::Key_C);
    connect(file_close_menu_, &QAction::triggered, this, &RaceEditor::close);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit_ammend_menu_ = add(edit, QStringLiteral("&Ammend Selected Horse"), "edit_ammend_menu",
                            Qt::CTRL | Qt::Key_A);
    connect(edit_ammend_menu_, &QAction::triggered, this, &RaceEditor::ammend_selected_horse);
    edit_delete_menu_ = add(edit, QStringLiteral("&Delete Selected Horse"), "edit_delete_menu",
                            Qt::CTRL | Qt::Key_D);
    connect(edit_delete_menu_, &QAction::triggered, this, &RaceEditor::delete_selected_horse);
    // Amend and Delete start off; select_runner turns them on.
    set_horse_commands(false, false);
    edit->addSeparator();
    edit_prices_menu_ =
        add(edit, QStringLiteral("Prices and &Bets..."), "edit_prices_menu", QKeySequence());
    connect(edit_prices_menu_, &QAction::triggered, this, &RaceEditor::prices_and_bets);
    // Rechecked each time the Edit menu opens, so the entry is greyed while the horse wizard holds
    // window_level 2; prices_and_bets checks the level again itself.
    connect(edit, &QMenu::aboutToShow, this,
            [this] { edit_prices_menu_->setEnabled(model_.state.window_level <= 1); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    QAction* contents =
        add(help, QStringLiteral("&Contents"), "help_contents_menu", Qt::CTRL | Qt::Key_H);
    connect(contents, &QAction::triggered, this, [this] { platform_.show_help_topic(1); });
    QAction* about = add(help, QStringLiteral("&About"), "help_about_menu", Qt::CTRL | Qt::Key_B);
    connect(about, &QAction::triggered, this, &RaceEditor::exec_about_window);
}

void RaceEditor::prices_and_bets() {
    // Level 2 means the horse wizard is open (see edithorse).
    if (model_.state.window_level > 1)
        return;
    // selected_runner() is 0 when no box is selected.
    open_prices_window(model_, platform_, insertpos_, selected_runner(), this);
}

void RaceEditor::build_heading(QWidget* central) {
    // Arial 21.75 points; Liberation Sans has the same metrics.
    meetname_ = named(plain_label(QString(), central, sans_font(29, true)), "meetname");
    meetname_->setGeometry(EDITOR_MARGIN + 2, 4, 440, 38);
    set_text_colour(meetname_, HEADING_GREEN);

    QFont hint_font = sans_font(11, false);
    hint_font.setItalic(true);
    const QStringList hint_lines = {QStringLiteral("Close this window to"),
                                    QStringLiteral("store course data")};
    for (int i = 0; i < hint_lines.size(); ++i) {
        auto* hint = new QLabel(hint_lines[i], central);
        hint->setObjectName(QStringLiteral("closehint%1").arg(i + 1));
        hint->setFont(hint_font);
        hint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Two right-aligned lines at y 9 and 23 that end at x 629, the same right margin as the
        // rule.
        hint->setGeometry(WIDTH - EDITOR_MARGIN - 160, 9 + 14 * i, 160, 14);
        set_text_colour(hint, HINT_GREY);
    }
    // A 3-pixel rule at y 43, between the heading and the frames at FRAMES_Y 52.
    horizontal_rule(central, QRect(EDITOR_MARGIN, 43, WIDTH - 2 * EDITOR_MARGIN, 3));
}

void RaceEditor::build_details(QWidget* central) {
    auto* frame = new QGroupBox(QStringLiteral(" Race Information "), central);
    frame->setObjectName(QStringLiteral("race_frame"));
    frame->setGeometry(DETAILS_RECT);
    const QFont font = sans_font(12, false);
    constexpr int label_x = 10;
    constexpr int box_x = 100;
    // Rows 40 pixels apart; labels sit 3 pixels lower so their text lines up with the boxes' text.
    constexpr std::array<int, 3> row_y = {34, 74, 114};

    auto add_row_label = [&](const QString& text, int row) {
        QLabel* made = plain_label(text, frame, font);
        made->move(label_x, row_y[row] + 3);
        return made;
    };
    auto make_box = [&](const char* name, QWidget* parent, QRect rect) {
        auto* box = new FieldBox(parent);
        box->setObjectName(QString::fromLatin1(name));
        box->setFont(font);
        box->setGeometry(rect);
        return box;
    };

    add_row_label(QStringLiteral("Race Time:"), 0);
    racetime_ = make_box("racetime", frame, QRect(box_x, row_y[0], 62, 22));
    // The race time box holds at most RACE_TIME_LENGTH characters, and the runner count at most
    // two digits.
    racetime_->setMaxLength(static_cast<int>(RACE_TIME_LENGTH));
    QLabel* runners_label = add_row_label(QStringLiteral("N&o of Runners:"), 1);
    tot_runners_ = make_box("tot_runners", frame, QRect(box_x, row_y[1], 32, 22));
    tot_runners_->setMaxLength(2);
    // The "&o" in the label lets Alt+O focus the runners box.
    runners_label->setBuddy(tot_runners_);
    add_row_label(QStringLiteral("Top Weight:"), 2);
    weights_ = new WeightFields(frame, {QRect(box_x, row_y[2], 26, 22),
                                        QRect(box_x + 44, row_y[2], 30, 22),
                                        QRect(box_x - 2, row_y[2] - 2, 88, 26), QString()});

    // Enter moves race time → runners → first weight box, and WeightFields::done returns to race
    // time, so the order loops.
    follow_race_time_rule(racetime_, RaceTimeCaret::ToTheEndWhenChanged);
    connect(racetime_, &FieldBox::enter_pressed, tot_runners_, &FieldBox::select_and_focus);
    connect(tot_runners_, &FieldBox::enter_pressed, this, &RaceEditor::focus_after_runners);
    // Leaving the runners box checks the count and may erase runners (on_runners_left).
    connect(tot_runners_, &FieldBox::focus_lost, this, &RaceEditor::on_runners_left);
    connect(weights_, &WeightFields::done, racetime_, &FieldBox::select_and_focus);
    // Skipped while closing, because store_race runs check_topweight itself.
    connect(weights_, &WeightFields::imperial_box_left, this, [this] {
        if (!closing_)
            check_topweight();
    });
    // From the first edit on, the fields stand for the top weight in top_weight_in_fields and
    // details_to_store.
    connect(weights_, &WeightFields::edited, this, [this] { weight_edited_ = true; });
}

void RaceEditor::build_places(QWidget* central) {
    auto* frame = new QGroupBox(QStringLiteral(" Actual Results "), central);
    frame->setObjectName(QStringLiteral("actual_frame"));
    frame->setGeometry(PLACES_RECT);
    const QFont font = sans_font(12, false);
    // Places are numbered from 1; index 0 of actualres_ stays null.
    for (int k = 1; k <= PLACES; ++k) {
        // Rows 34 pixels apart: place 1 at y 30, place 2 at y 64.
        const int y = 30 + 34 * (k - 1);
        QLabel* place =
            plain_label(QString::fromLatin1(PLACE_LABELS[k]), frame, sans_font(12, true));
        place->setObjectName(QStringLiteral("actuallab%1").arg(k));
        place->move(10, y + 4);
        auto* selector = new QComboBox(frame);
        selector->setObjectName(QStringLiteral("actualres%1").arg(k));
        selector->setFont(font);
        // 241 - 42 - 10 = 189 pixels wide.
        selector->setGeometry(42, y, PLACES_RECT.width() - 42 - 10, 24);
        // The list shows whole names even where the closed box cuts them.
        selector->view()->setMinimumWidth(230);
        actualres_[k] = selector;
        // activated fires only on a user choice, not on setCurrentIndex, so the redraw in
        // draw_places does not loop back here.
        connect(selector, &QComboBox::activated, this, [this, k](int index) {
            choose_place(model_, places_, insertpos_, static_cast<int16_t>(k), index, platform_);
            draw_places();
        });
    }
}

void RaceEditor::build_ranking(QWidget* central) {
    QLabel* heading =
        plain_label(QStringLiteral("Predicted Results:"), central, sans_font(12, true));
    heading->move(RANKING_X, FRAMES_Y - 2);

    auto* list = new QFrame(central);
    list->setObjectName(QStringLiteral("predict_list"));
    // The list starts at y 68 and is 52 + 172 - 68 = 156 pixels high, ending with the frames.
    const int list_y = FRAMES_Y + 16;
    list->setGeometry(RANKING_X, list_y, RANKING_WIDTH, FRAMES_Y + FRAMES_HEIGHT - list_y);
    list->setFrameShape(QFrame::Box);
    list->setAutoFillBackground(true);
    QPalette yellow = list->palette();
    yellow.setColor(QPalette::Window, qt_colour(LIGHT_YELLOW));
    list->setPalette(yellow);

    const int inner = list->height() - 2;
    // The rows are centred vertically in the 154 inner pixels, with the leftover split in half.
    const int rows_top = 1 + (inner - RANKING_ROWS * RANKING_ROW_HEIGHT) / 2;
    const int entry_x = 30;
    // 172 - 2 - 17 - 30 = 123 pixels, which leaves room for the scroll bar on the right.
    const int entry_width = RANKING_WIDTH - 2 - EDITOR_SCROLLER_WIDTH - entry_x;
    for (int r = 1; r <= RANKING_ROWS; ++r) {
        const int y = rows_top + (r - 1) * RANKING_ROW_HEIGHT;
        auto* rank = new QLabel(list);
        rank->setObjectName(QStringLiteral("hnumber%1").arg(r));
        rank->setFont(sans_font(11, true));
        rank->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rank->setGeometry(2, y, entry_x - 6, RANKING_ROW_HEIGHT);
        hnumber_[r] = rank;
        auto* entry = new QLabel(list);
        entry->setObjectName(QStringLiteral("hresult%1").arg(r));
        entry->setFont(sans_font(11, false));
        entry->setIndent(3);
        entry->setAutoFillBackground(true);
        entry->setGeometry(entry_x, y, entry_width, RANKING_ROW_HEIGHT);
        hresult_[r] = entry;
    }

    scroller1_ = new QScrollBar(Qt::Vertical, list);
    scroller1_->setObjectName(QStringLiteral("scroller1"));
    // At x 154, inside the right border, and as high as the inner area.
    scroller1_->setGeometry(RANKING_WIDTH - 1 - EDITOR_SCROLLER_WIDTH, 1, EDITOR_SCROLLER_WIDTH,
                            inner);
    // Disabled with a one-value range until draw_ranking applies ranking_.scroller1.
    scroller1_->setRange(1, 1);
    scroller1_->setPageStep(1);
    scroller1_->setEnabled(false);
    // draw_ranking blocks this signal while it sets the value, so only user scrolling reaches
    // scroll_ranking.
    connect(scroller1_, &QScrollBar::valueChanged, this, [this](int value) {
        scroll_ranking(model_, ranking_, static_cast<int16_t>(value));
        draw_ranking();
    });
    draw_ranking();
}

void RaceEditor::build_runners(QWidget* central) {
    QLabel* heading = plain_label(QStringLiteral("Runners"), central, sans_font(14, true));
    heading->move(EDITOR_MARGIN + 2, RUNNERS_HEADING_Y);
    QFont hint_font = sans_font(11, false);
    hint_font.setItalic(true);
    QLabel* hint = plain_label(QStringLiteral("Double-Click any entry to add/edit a horse."),
                               central, hint_font);
    // Placed right of the heading, with its bottom 1 pixel above the heading's bottom.
    hint->move(heading->x() + heading->width() + 10,
               RUNNERS_HEADING_Y + heading->height() - hint->height() - 1);
    set_text_colour(hint, HINT_GREY);

    for (int k = 1; k <= MAX_RUNNERS; ++k) {
        auto* box = new RunnerBox(k, central);
        const int column = (k - 1) % 10;
        // Slot k goes to row (k-1)/10 and column (k-1)%10: slot 11 is row 1, column 0.
        const int row = (k - 1) / 10;
        box->move(BOXES_X + column * (RunnerBox::WIDTH + BOX_GAP),
                  BOXES_Y + row * (RunnerBox::HEIGHT + BOX_ROW_GAP));
        // Hidden until show_runner_boxes shows slots 1..N.
        box->hide();
        boxes_[k] = box;
        connect(box, &RunnerBox::clicked, this,
                [this](int slot) { select_runner(static_cast<int16_t>(slot)); });
        connect(box, &RunnerBox::double_clicked, this,
                [this](int slot) { edithorse(static_cast<int16_t>(slot)); });
        connect(box, &RunnerBox::delete_key_pressed, this, &RaceEditor::on_runner_delete_key);
    }
}

// --- Opening --------------------------------------------------------------------------

void RaceEditor::setup_data() {
    // An out-of-range position leaves every field as it was.
    if (insertpos_ < 1 || insertpos_ > MAX_ENTRIES)
        return;
    const RaceDetails& race = at(model_, insertpos_).details;
    const Settings& settings = model_.settings;
    meetname_->setText(to_qt(race.meetname));
    racetime_->setText(to_qt(race.racetime));
    tot_runners_->setText(to_qt(num_text(race.tot_runners)));

    weights_->set_units(weight_units(settings));
    weights_->show_weight(race.top_weight);
    // Kept so that closing can restore these texts when the top weight is cleared or not positive.
    opening_weight_ = weights_->texts();
    // What the fields show: the kilograms, or the pounds of the stones and pounds shown.
    def_tw_ = weights_->units() == WeightUnits::Kilograms ? weights_->texts().kilograms
                                                          : num_text(weights_->pounds());
    weight_edited_ = false;

    // Read back from the boxes after setText, so they hold the text as the boxes keep it.
    def_racetime_ = from_qt(racetime_->text());
    def_tot_runners_ = from_qt(tot_runners_->text());
    // The boxes, the ranking and then the place selectors, each from the data just loaded.
    show_runner_boxes();
    pmenu_rebuild();
    update_actuals();
}

// --- Runner boxes ---------------------------------------------------------------------

int16_t RaceEditor::working_runners() const {
    // Taken from the box as it stands, not from the stored race.
    return gallopex::working_runners(from_qt(tot_runners_->text()));
}

void RaceEditor::show_runner(int16_t slot) {
    if (slot < 1 || slot > MAX_RUNNERS || insertpos_ < 1 || insertpos_ > MAX_ENTRIES)
        return;
    RunnerBox* box = boxes_[slot];
    const Runner& runner = at(model_, insertpos_).runners[slot];
    // A runner counts as entered when its weight is positive.
    const bool entered = runner.weight > 0;
    // The selected picture stays until runners_deselect or show_runner_boxes replaces it.
    if (box->picture_name() != RunnerBox::SELECTED)
        box->set_picture(entered ? RunnerBox::ON : RunnerBox::OFF);
    box->set_number(to_qt(num_text(runner.horseno)));
    // A score is shown only for an entered runner with a positive rating.
    if (entered && runner.rating > 0)
        box->set_score(to_qt(num_text(runner.rating)), qt_colour(LIGHT_YELLOW));
    else
        box->set_score(QString(), SCORE_GREY);
    box->set_tip(entered ? QStringLiteral("\"%1\"").arg(to_qt(runner.name))
                         : QStringLiteral("Double-Click to Edit"));
}

void RaceEditor::show_runner_boxes() {
    // Every box is hidden first, so lowering N hides the boxes above it.
    for (int k = 1; k <= MAX_RUNNERS; ++k)
        boxes_[k]->hide();
    const int16_t n = working_runners();
    for (int16_t k = 1; k <= n; ++k) {
        const Runner& runner = at(model_, insertpos_).runners[k];
        // The picture is set before show_runner, which would otherwise keep a selected picture, so
        // this also clears the selection.
        boxes_[k]->set_picture(runner.weight > 0 ? RunnerBox::ON : RunnerBox::OFF);
        show_runner(k);
        boxes_[k]->show();
    }
}

void RaceEditor::runners_deselect() {
    const int16_t n = working_runners();
    for (int16_t k = 1; k <= n; ++k) {
        const bool entered = at(model_, insertpos_).runners[k].weight > 0;
        boxes_[k]->set_picture(entered ? RunnerBox::ON : RunnerBox::OFF);
    }
    set_horse_commands(false, false);
}

void RaceEditor::select_runner(int16_t slot) {
    // Boxes do not accept clicks while the wizard is open.
    if (slot < 1 || slot > MAX_RUNNERS || !boxes_[slot]->accepting())
        return;
    runners_deselect();
    // Read before the picture becomes SELECTED: only a box showing ON holds an entered runner, and
    // only that one can be deleted.
    const bool has_data = boxes_[slot]->picture_name() != RunnerBox::OFF;
    set_horse_commands(true, has_data);
    boxes_[slot]->set_picture(RunnerBox::SELECTED);
}

int16_t RaceEditor::selected_runner() const {
    // Only boxes 1..N are searched; a hidden box above N is never reported.
    const int16_t n = working_runners();
    for (int16_t k = 1; k <= n; ++k) {
        if (boxes_[k]->picture_name() == RunnerBox::SELECTED)
            return k;
    }
    return 0;
}

void RaceEditor::set_runner_boxes_accepting(bool accepting) {
    for (int k = 1; k <= MAX_RUNNERS; ++k)
        boxes_[k]->set_accepting(accepting);
}

void RaceEditor::set_horse_commands(bool amend, bool remove) {
    edit_ammend_menu_->setEnabled(amend);
    edit_delete_menu_->setEnabled(remove);
}

void RaceEditor::on_runner_delete_key() {
    // Enabled only while a selected box shows an entered runner.
    if (edit_delete_menu_->isEnabled())
        delete_selected_horse();
}

void RaceEditor::ammend_selected_horse() {
    const int16_t k = selected_runner();
    if (k != 0)
        edithorse(k);
}

void RaceEditor::delete_selected_horse() {
    const int16_t k = selected_runner();
    if (k == 0)
        return;
    Runner& runner = at(model_, insertpos_).runners[k];
    // Checked again because the shortcut or the menu may act after the runner was already cleared.
    if (!(runner.weight > 0))
        return;
    const MessageAnswer answer = platform_.show_message(
        {MessageIcon::Exclamation, "Delete Horse Data",
         "Delete the data for horse" + signed_num_text(k) + ",\nAre you sure?",
         MessageButtons::YesNo});
    if (answer != MessageAnswer::Yes)
        return;
    // The slot is reset in the model at once; the race details are not touched.
    make_fresh_runner(runner, k);
    show_runner_boxes();
    pmenu_rebuild();
    // Last, because show_runner_boxes does not turn Amend and Delete off.
    runners_deselect();
}

void RaceEditor::edithorse(int16_t slot) {
    // One wizard at a time.
    if (model_.state.window_level > 1)
        return;
    // Slot 0 is accepted: it opens the wizard for a new runner.
    if (slot < 0 || slot > MAX_RUNNERS || insertpos_ < 1 || insertpos_ > MAX_ENTRIES)
        return;
    model_.state.window_level = 2;
    // Parented to the editor, so it is destroyed with the window if still open.
    wizard_ = new HorseWizard(model_, platform_, this);
    // Deletes the selected horse (asking first, as the Delete command does) and marks the moved_to
    // box selected.
    connect(wizard_, &HorseWizard::overwriting, this, [this](int16_t moved_to) {
        delete_selected_horse();
        boxes_[moved_to]->set_picture(RunnerBox::SELECTED);
    });
    // Only the stored slot's box is redrawn; the ranking and places are rebuilt from the model.
    connect(wizard_, &HorseWizard::runner_stored, this, [this](int16_t stored) {
        show_runner(stored);
        pmenu_rebuild();
        update_actuals();
        set_horse_commands(true, true);
    });
    // Undoes the level and the click block set when the wizard opened.
    connect(wizard_, &HorseWizard::closed, this, [this] {
        model_.state.window_level = 1;
        set_runner_boxes_accepting(true);
    });
    // The heading is shown as "meeting @ time", with the runners text and the top weight in pounds
    // as the fields show it now.
    wizard_->open_for({insertpos_, meeting_heading() + " @ " + racetime_text(), tot_runners_text(),
                       top_weight_shown()},
                      slot);
    set_runner_boxes_accepting(false);
}

// --- Ranking and places ---------------------------------------------------------------

void RaceEditor::pmenu_rebuild() {
    // Qualified so that the free function is called and not this member.
    gallopex::pmenu_rebuild(model_, ranking_, insertpos_);
    draw_ranking();
}

void RaceEditor::update_actuals() {
    // Uses the runner count in the box, not the stored one.
    gallopex::update_actuals(model_, places_, insertpos_, from_qt(tot_runners_->text()), platform_);
    draw_places();
}

void RaceEditor::draw_ranking() {
    for (int r = 1; r <= RANKING_ROWS; ++r) {
        const RankingRow& row = ranking_.rows[r];
        hnumber_[r]->setText(to_qt(row.rank));
        hresult_[r]->setText(to_qt(row.entry));
        QPalette colours = hresult_[r]->palette();
        colours.setColor(QPalette::Window, qt_colour(row_colour(row.shade)));
        hresult_[r]->setPalette(colours);
        hresult_[r]->setToolTip(to_qt(row.tooltip));
        hnumber_[r]->setToolTip(to_qt(row.tooltip));
    }
    const ScrollBarState& state = ranking_.scroller1;
    // Without the blocker, setting the value would emit valueChanged, call scroll_ranking again
    // and redraw once more.
    const QSignalBlocker quiet(scroller1_);
    scroller1_->setRange(state.minimum, state.maximum);
    scroller1_->setValue(state.value);
    scroller1_->setEnabled(state.enabled);
}

void RaceEditor::draw_places() {
    for (int k = 1; k <= PLACES; ++k) {
        const PlaceSelector& selector = places_.actualres[k];
        QComboBox* box = actualres_[k];
        const QSignalBlocker quiet(box);
        QStringList items;
        for (const std::string& item : selector.items)
            items << to_qt(item);
        // The items are replaced only when they differ, so an unchanged list is not cleared and
        // refilled.
        bool same = box->count() == items.size();
        for (int i = 0; same && i < items.size(); ++i)
            same = box->itemText(i) == items[i];
        if (!same) {
            box->clear();
            box->addItems(items);
        }
        box->setCurrentIndex(selector.selected);
        box->setEnabled(selector.enabled);
    }
}

// --- Race details ---------------------------------------------------------------------

std::string RaceEditor::meeting_heading() const {
    return from_qt(meetname_->text());
}

std::string RaceEditor::racetime_text() const {
    return from_qt(racetime_->text());
}

std::string RaceEditor::tot_runners_text() const {
    return from_qt(tot_runners_->text());
}

double RaceEditor::top_weight_shown() const {
    return weights_->pounds();
}

double RaceEditor::top_weight_in_fields() const {
    // Untouched fields still mean the weight the race has, even where they show it
    // rounded to whole pounds or tenths of a kilogram.
    if (!weight_edited_ && insertpos_ >= 1 && insertpos_ <= MAX_ENTRIES)
        return at(model_, insertpos_).details.top_weight;
    return top_weight_shown();
}

void RaceEditor::focus_after_runners() {
    weights_->first_box()->select_and_focus();
}

void RaceEditor::on_runners_left() {
    // A focus loss caused by closing neither checks nor asks.
    if (closing_)
        return;
    auto value = [](FieldBox* box) { return value_of(from_qt(box->text())); };
    const QString accepted = to_qt(def_tot_runners_);
    // Counts below 2 or above MAX_RUNNERS fall back to the last accepted text.
    if (value(tot_runners_) < 2)
        tot_runners_->setText(accepted);
    if (value(tot_runners_) > MAX_RUNNERS)
        tot_runners_->setText(accepted);

    // For example, going from 12 to 8 asks about erasing 4 runners; an old count above MAX_RUNNERS
    // counts only up to MAX_RUNNERS.
    const double old_count = value_of(def_tot_runners_);
    const double new_count = value(tot_runners_);
    if (old_count > new_count) {
        const double erased =
            old_count > MAX_RUNNERS ? MAX_RUNNERS - new_count : old_count - new_count;
        if (erased > 0) {
            const MessageAnswer answer = platform_.show_message(
                {MessageIcon::Exclamation, "Edit Number of Runners",
                 "By altering the number of runners from" + signed_num_text(old_count) + " to" +
                     signed_num_text(new_count) + ", will consequently erase" +
                     signed_num_text(erased) + " runner's data.\nAre you sure?",
                 MessageButtons::YesNo});
            // On No, the old count is restored and focused again, and nothing is erased.
            if (answer != MessageAnswer::Yes) {
                tot_runners_->setText(accepted);
                tot_runners_->select_and_focus();
                return;
            }
        }
    }
    // Reached with an unchanged count when the count did not go down, or when nothing was to be
    // erased.
    if (old_count == value(tot_runners_))
        return;

    show_runner_boxes();
    const int16_t kept = working_runners();
    // Every slot above the new N is reset in the model at once, not at closing.
    for (int16_t k = static_cast<int16_t>(kept + 1); k <= MAX_RUNNERS; ++k)
        make_fresh_runner(at(model_, insertpos_).runners[k], k);
    pmenu_rebuild();
    update_actuals();
    // The new count becomes the accepted one that later checks and closing compare against.
    def_tot_runners_ = from_qt(tot_runners_->text());
}

void RaceEditor::check_topweight() {
    if (insertpos_ < 1 || insertpos_ > MAX_ENTRIES)
        return;
    const auto& runners = at(model_, insertpos_).runners;
    bool rated = false;
    for (int k = 1; k <= MAX_RUNNERS; ++k)
        rated = rated || runners[k].rating != 0;
    if (!rated)
        return;
    if (!weight_edited_)
        return;
    // In kilograms both are kilograms, otherwise both are pounds.
    const double current = weights_->units() == WeightUnits::Kilograms
                               ? weight_box_value(weights_->texts().kilograms)
                               : weights_->pounds();
    if (current == value_of(def_tw_))
        return;
    platform_.show_message(
        {MessageIcon::Exclamation, "Warning",
         "By changing the top weight with horses already analysed,\nyou will invalidate all "
         "grades for those horses.\n\nTo ensure that all horse scores are accurate, you may "
         "need to re-enter\nthe horse data.",
         MessageButtons::Ok});
}

// --- Commands -------------------------------------------------------------------------

void RaceEditor::print_results() {
    // The page shows the fields as they stand, edits not yet stored included.
    const WeightTexts weight = weights_->texts();
    // The accepted runner count goes with the box text, so the printout has both.
    const PredictionFields fields{meeting_heading(), racetime_text(), tot_runners_text(),
                                  def_tot_runners_,  weight.stones,   weight.pounds,
                                  weight.kilograms};
    gallopex::print_results(platform_, model_, insertpos_, fields);
}

void RaceEditor::exec_about_window() {
    AboutWindow about(platform_, this);
    about.exec();
}

// --- Closing --------------------------------------------------------------------------

void RaceEditor::abandon() {
    // Set before close so that closeEvent skips store_race.
    abandoning_ = true;
    close();
}

void RaceEditor::closeEvent(QCloseEvent* event) {
    // Set first so that focus changes caused by cancelling the wizard or tearing down do not run
    // the runners and top-weight checks.
    closing_ = true;
    if (wizard_)
        wizard_->cancel();
    // A window that was never given a valid race stores nothing.
    if (!abandoning_ && insertpos_ >= 1 && insertpos_ <= MAX_ENTRIES)
        store_race();
    // Always accepted: closing cannot be refused.
    event->accept();
    // Emitted after the race is written back.
    emit closed();
}

void RaceEditor::store_race() {
    if (racetime_->text().isEmpty())
        racetime_->setText(to_qt(def_racetime_));
    // A count typed but not yet accepted, because the box never lost focus, is replaced by the
    // accepted one.
    if (value_of(def_tot_runners_) != value_of(from_qt(tot_runners_->text())))
        tot_runners_->setText(to_qt(def_tot_runners_));
    // An empty or not positive top weight: the fields as they were at opening.
    if (!(top_weight_in_fields() > 0))
        weights_->show_texts(opening_weight_);
    // The warning comes after the restores, so a restored weight is not reported.
    check_topweight();

    Position& position = at(model_, insertpos_);
    RaceDetails& race = position.details;
    // details_to_store applies the same restores again and builds the values that are written.
    race = details_to_store();

    menu_replaceitem(model_, entries_, insertpos_, EntryKind::Race, race.meetname,
                     position.entry.datecreate, race.racetime, race.tot_runners, race.top_weight);

    // The races of the race's meeting (of position 1 for a race with none above it, which
    // only a damaged file holds).
    const int16_t m = std::max<int16_t>(meeting_above(model_, insertpos_), 1);
    // The races just below the meeting: for a meeting at 5 with 3 races, positions 6 to 8.
    menu_sortitems(model_, entries_, static_cast<int16_t>(m + 1),
                   static_cast<int16_t>(m + races_of_meeting(model_, m)), 1);
}

RaceDetails RaceEditor::details_to_store() const {
    // Starts from the stored details, so fields this window does not edit are kept.
    RaceDetails race = at(model_, insertpos_).details;
    race.meetname = meeting_heading();
    // What closing restores first: an empty race time, an unaccepted number of runners
    // and an empty or not positive top weight go back to what the window opened with.
    const std::string racetime = racetime_text();
    race.racetime = racetime.empty() ? def_racetime_ : racetime;
    const std::string runners = value_of(def_tot_runners_) != value_of(tot_runners_text())
                                    ? def_tot_runners_
                                    : tot_runners_text();
    // If the text does not convert to an int16, the stored count stays.
    race.tot_runners = to_int16(value_of(runners)).value_or(race.tot_runners);
    if (weight_edited_) {
        // A top weight that is not positive falls back to the opening texts converted to pounds.
        double pounds = top_weight_shown();
        if (!(pounds > 0))
            pounds = weight_in_pounds(weights_->units(), opening_weight_);
        // The pounds figure passes through its text, which drops floating-point noise
        // (63.6 kg x 2.2 is 139.92 lb).
        race.top_weight = value_of(num_text(pounds));
    }
    return race;
}

bool RaceEditor::holds_unstored_changes() const {
    if (insertpos_ < 1 || insertpos_ > MAX_ENTRIES)
        return false;
    // Built with the same restores that closing applies, so an empty race time or an unaccepted
    // count does not count as a change.
    return details_to_store() != at(model_, insertpos_).details;
}

} // namespace gallopex::ui

#include "moc_race_editor.cpp"
