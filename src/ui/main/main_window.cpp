/*
 * Builds and runs the main window: a fixed-size client area holding a banner, the Create panel of
 * New choices with the Go, Edit and Delete buttons, the scrolling list of database entries, and
 * the File, Graph and Help menus. The list shows VISIBLE_ROWS rows starting at
 * model_.state.top_row; selecting, scrolling and redrawing all map row r to model position top_row
 * + r - 1 and repaint through menu_redraw. model_.state.window_level is shared with the child
 * windows: while it is above 0, list clicks are ignored and several commands refuse to start, and
 * child_window_closed sets it back to 0. In tutorial mode 1, picture bubbles point at the next
 * step, and end_tutorial hides them all.
 */
#include "ui/main/main_window.h"

#include "model/entry_list.h"
#include "model/text.h"
#include "qt_text/latin1.h"
#include "ui/common/colours.h"
#include "ui/common/lazy_picture_label.h"
#include "ui/common/menu_action.h"
#include "ui/common/menu_keys.h"
#include "ui/common/pictures.h"
#include "ui/common/ui_fonts.h"
#include "ui/common/window_placement.h"
#include "ui/import/import_window.h"
#include "ui/main/entries_panel.h"
#include "ui/main/name_field.h"
#include "ui/main/picture_button.h"
#include "ui/race_editor/race_editor.h"
#include "ui/support/about_window.h"
#include "ui/support/options_window.h"
#include "ui/support/welcome_window.h"
#include "ui/wizards/add_race_wizard.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

namespace gallopex::ui {

namespace {

// Window layout, in pixels of the window's client area below the menu bar. The banner and
// the list's background are drawn for these sizes.
constexpr int CLIENT_WIDTH = 620;
constexpr int SCROLLER_WIDTH = 17;
// Centres the list and its scroll bar: the width they leave free in CLIENT_WIDTH is split equally
// between the two sides.
constexpr int MARGIN = (CLIENT_WIDTH - EntriesPanel::WIDTH - SCROLLER_WIDTH) / 2;
constexpr int BANNER_HEIGHT = 80;
constexpr int FRAME_Y = BANNER_HEIGHT + 8;
constexpr int FRAME_WIDTH = CLIENT_WIDTH - 2 * MARGIN;
constexpr int FRAME_HEIGHT = 92;
constexpr int HEADINGS_Y = FRAME_Y + FRAME_HEIGHT + 6;
constexpr int PANEL_Y = HEADINGS_Y + 18;
// The height stacks banner, gap, Create panel, gap and headings, so the list starts at y 204 (80 +
// 8 + 92 + 6 + 18). Below the list comes a bottom margin equal to the side margins.
constexpr int CLIENT_HEIGHT = PANEL_Y + EntriesPanel::HEIGHT + MARGIN;

// Inside the Create panel: the New choices in a row, Go beside them, and the entry
// commands apart on the right.
constexpr int CHOICES_Y = 40;
constexpr int CHOICES_X = 16;
constexpr int CHOICE_GAP = 14;
constexpr QSize BUTTON_SIZE(88, 32);
constexpr int BUTTONS_Y = 32;
// The buttons are placed right to left from the panel's right edge. Delete sits at FRAME_WIDTH -
// 98, Edit at FRAME_WIDTH - 190 and Go at FRAME_WIDTH - 290, which leaves a 12 px gap for the
// divider.
constexpr int DELETE_X = FRAME_WIDTH - 10 - BUTTON_SIZE.width();
constexpr int EDIT_X = DELETE_X - 4 - BUTTON_SIZE.width();
constexpr int GO_X = EDIT_X - 12 - BUTTON_SIZE.width();

// Where each bubble's tail points from, as drawn in its picture.
constexpr int GO_BUBBLE_TIP = 64;
// Each tip offset is subtracted from the target's centre x, so the bubble's tail, rather than its
// left edge, lands on the target.
constexpr int RACE_BUBBLE_TIP = 40;
constexpr int HORSE_BUBBLE_TIP = 60;

} // namespace

MainWindow::MainWindow(Model& model, Platform& platform, QWidget* parent)
    : QMainWindow(parent), model_(model), platform_(platform) {
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("Gallopex"));
    setWindowIcon(QIcon(picture(QStringLiteral("app_icon"), QSize(64, 64))));
    // A fixed-size window: no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    auto* central = new QWidget(this);
    central->setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);
    setCentralWidget(central);

    auto* banner = new QLabel(central);
    banner->setObjectName(QStringLiteral("Image1"));
    banner->setGeometry(0, 0, CLIENT_WIDTH, BANNER_HEIGHT);
    banner->setPixmap(picture(QStringLiteral("banner"), banner->size()));

    build_create_panel(central);
    build_entries(central);
    // The bubbles were created before the entries panel and would lie under it; raising them puts
    // them above every other child of the central widget.
    for (QLabel* pointer : {starthere_, starthere3_, starthere33_, starthere4_, starthere5_})
        pointer->raise();
    build_menus();
    let_menu_keys_win(*this);

    // Together with the fixed-size central widget, this keeps the window from being resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    reset_command_controls();
}

MainWindow::~MainWindow() = default;

// --- Building -------------------------------------------------------------------------

void MainWindow::build_menus() {
    auto add = add_menu_action;

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    connect(add(file, QStringLiteral("&New Database"), "file_new_menu",
                QKeySequence(Qt::CTRL | Qt::Key_N)),
            &QAction::triggered, this, &MainWindow::file_new);
    connect(add(file, QStringLiteral("&Open Database..."), "file_open_database",
                QKeySequence(Qt::CTRL | Qt::Key_O)),
            &QAction::triggered, this, &MainWindow::file_open);
    connect(add(file, QStringLiteral("&Save Database..."), "file_save_menu",
                QKeySequence(Qt::CTRL | Qt::Key_S)),
            &QAction::triggered, this, &MainWindow::file_save);
    connect(add(file, QStringLiteral("Save Database &As..."), "file_saveas_menu",
                QKeySequence(Qt::CTRL | Qt::Key_A)),
            &QAction::triggered, this, &MainWindow::file_save_as);
    file->addSeparator();
    // Kept for the race-card download of a later version; never available.
    add(file, QStringLiteral("&Download Race Card..."), "file_download_menu",
        QKeySequence(Qt::CTRL | Qt::Key_D))
        ->setEnabled(false);
    file_import_menu_ = add(file, QStringLiteral("&Import Race Cards..."), "file_import_menu",
                            QKeySequence(Qt::CTRL | Qt::Key_I));
    connect(file_import_menu_, &QAction::triggered, this, &MainWindow::import_race_cards);
    file_import_results_menu_ =
        add(file, QStringLiteral("Import &Results..."), "file_import_results_menu", QKeySequence());
    connect(file_import_results_menu_, &QAction::triggered, this, &MainWindow::import_results);
    // The import items are checked again each time File opens, since window_level may have changed
    // after they were last set.
    connect(file, &QMenu::aboutToShow, this, &MainWindow::update_import_commands);
    build_book_file_items(file);
    file->addSeparator();
    QAction* options = add(file, QStringLiteral("O&ptions..."), "file_options_menu",
                           QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(options, &QAction::triggered, this, &MainWindow::show_options);
    file->addSeparator();
    QAction* exit =
        add(file, QStringLiteral("E&xit"), "file_exit_menu", QKeySequence(Qt::CTRL | Qt::Key_X));
    // Exit goes through close(), so closeEvent's unsaved-work question applies to it too.
    connect(exit, &QAction::triggered, this, &MainWindow::close);

    QMenu* graph = menuBar()->addMenu(QStringLiteral("&Graph"));
    graph_actual_menu_ = add(graph, QStringLiteral("Analyse Actual &Results"), "graph_actual_menu",
                             QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(graph_actual_menu_, &QAction::triggered, this, &MainWindow::analyse);
    graph->addSeparator();
    // The season item has no shortcut, so enabling it only when Graph opens is enough;
    // season_figures also checks window_level itself.
    graph_season_menu_ = graph->addAction(QStringLiteral("&Season Figures..."));
    graph_season_menu_->setObjectName(QStringLiteral("graph_season_menu"));
    connect(graph_season_menu_, &QAction::triggered, this, &MainWindow::season_figures);
    connect(graph, &QMenu::aboutToShow, this,
            [this] { graph_season_menu_->setEnabled(model_.state.window_level == 0); });
    build_book_menu_items(graph);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    QAction* contents = add(help, QStringLiteral("&Contents"), "help_contents_menu",
                            QKeySequence(Qt::CTRL | Qt::Key_H));
    connect(contents, &QAction::triggered, this, &MainWindow::help_contents);
    QAction* about =
        add(help, QStringLiteral("&About"), "help_about_menu", QKeySequence(Qt::CTRL | Qt::Key_B));
    connect(about, &QAction::triggered, this, &MainWindow::show_about);
}

// Each bubble takes its picture's own size, starts hidden, and lets mouse events through, so a
// shown bubble never blocks a click on the control beneath it.
QLabel* MainWindow::make_pointer(const QString& name, QWidget* parent, QPoint position) {
    auto* pointer = new LazyPictureLabel(name, parent);
    pointer->setObjectName(name);
    pointer->setGeometry(QRect(position, picture_size(name)));
    pointer->setAttribute(Qt::WA_TransparentForMouseEvents);
    pointer->hide();
    return pointer;
}

void MainWindow::build_create_panel(QWidget* central) {
    top_frame_ = new QFrame(central);
    top_frame_->setObjectName(QStringLiteral("top_frame"));
    top_frame_->setGeometry(MARGIN, FRAME_Y, FRAME_WIDTH, FRAME_HEIGHT);
    top_frame_->setStyleSheet(QStringLiteral("QFrame#top_frame { background: #fbf9f3; border: 1px "
                                             "solid #d6cfb8; border-radius: 6px; }"));

    auto* heading = new QLabel(QStringLiteral("Create"), top_frame_);
    heading->setFont(sans_font(16, true));
    set_text_colour(heading, HEADING_GREEN);
    heading->move(14, 7);
    heading->adjustSize();

    const std::array<QString, 4> captions = {QString(), QStringLiteral("New Meeting"),
                                             QStringLiteral("New Race"),
                                             QStringLiteral("New Horse")};
    const std::array<QString, 4> tips = {QString(), QStringLiteral("Select to Create New Meeting"),
                                         QStringLiteral("Select to Create New Race"),
                                         QStringLiteral("Select to Create New Horse")};
    // For the New Race and New Horse bubbles, centre[i] holds the midpoint of choice i from its
    // bullet's left edge to its caption's right edge.
    std::array<int, 4> centre{};
    int x = CHOICES_X;
    // Choices run left to right, each starting CHOICE_GAP after the previous caption; for example,
    // a 12 px bullet at x 16 puts its caption at x 34.
    for (int i = NEW_MEETING; i <= NEW_HORSE; ++i) {
        choices_[i] = new NewChoice(i, captions[i], tips[i], top_frame_);
        QLabel* caption = choices_[i]->caption();
        caption->setFont(sans_font(12, false));
        caption->adjustSize();
        QLabel* bullet = choices_[i]->bullet();
        bullet->move(x, CHOICES_Y);
        const int caption_x = x + bullet->width() + 6;
        // Centres the caption vertically on its bullet, whichever of the two is taller.
        caption->move(caption_x, CHOICES_Y + (bullet->height() - caption->height()) / 2);
        centre[i] = (x + caption_x + caption->width()) / 2;
        x = caption_x + caption->width() + CHOICE_GAP;
        // i is captured by value, so each choice reports its own index.
        connect(choices_[i], &NewChoice::clicked, this, [this, i] { choose_new(i); });
    }

    gobut_ = new PictureButton(QStringLiteral("gobutimg"), QStringLiteral("gobutinimg"), QString(),
                               BUTTON_SIZE, top_frame_);
    gobut_->setObjectName(QStringLiteral("gobut"));
    gobut_->setToolTip(QStringLiteral("Create New Item"));
    gobut_->move(GO_X, BUTTONS_Y);
    connect(gobut_, &QAbstractButton::clicked, this, &MainWindow::create);

    auto* divider = new QFrame(top_frame_);
    divider->setGeometry(EDIT_X - 8, BUTTONS_Y - 6, 1, BUTTON_SIZE.height() + 12);
    divider->setStyleSheet(QStringLiteral("background: #d6cfb8;"));

    openbut_ = new PictureButton(QStringLiteral("editbutimg"), QStringLiteral("editbutinimg"),
                                 QStringLiteral("editbutoffimg"), BUTTON_SIZE, top_frame_);
    openbut_->setObjectName(QStringLiteral("openbut"));
    openbut_->setToolTip(QStringLiteral("Edit Selected Database Entry"));
    openbut_->move(EDIT_X, BUTTONS_Y);
    connect(openbut_, &QAbstractButton::clicked, this, &MainWindow::edit);

    delbut_ = new PictureButton(QStringLiteral("delbutimg"), QStringLiteral("delbutinimg"),
                                QStringLiteral("delbutoffimg"), BUTTON_SIZE, top_frame_);
    delbut_->setObjectName(QStringLiteral("delbut"));
    delbut_->setToolTip(QStringLiteral("Delete Selected Database Entry"));
    delbut_->move(DELETE_X, BUTTONS_Y);
    connect(delbut_, &QAbstractButton::clicked, this, &MainWindow::delete_selected);

    // The bubbles hang below what they point at and may reach past the panel's lower edge,
    // so they lie over the whole window. The New Race bubble comes in two pieces, one in
    // the panel and one below it, shown and hidden together.
    const QPoint frame = top_frame_->pos();
    const int go_centre = GO_X + BUTTON_SIZE.width() / 2;
    // The Go bubbles hang from Go's lower edge with their tail under Go's centre: x is frame.x +
    // GO_X + 44 - 64.
    const QPoint at_go =
        frame + QPoint(go_centre - GO_BUBBLE_TIP, BUTTONS_Y + BUTTON_SIZE.height());
    starthere_ = make_pointer(QStringLiteral("starthere"), central, at_go);
    // Both Go bubbles share one spot, so they should not be shown together.
    starthere4_ = make_pointer(QStringLiteral("starthere4"), central, at_go);
    const int below_choices = CHOICES_Y + 16;
    const int upper_piece = picture_size(QStringLiteral("starthere3")).height();
    // The upper piece ends exactly at the panel's bottom edge, and the lower piece starts there,
    // upper_piece pixels further down.
    const QPoint at_race =
        frame + QPoint(centre[NEW_RACE] - RACE_BUBBLE_TIP, FRAME_HEIGHT - upper_piece);
    starthere3_ = make_pointer(QStringLiteral("starthere3"), central, at_race);
    starthere33_ =
        make_pointer(QStringLiteral("starthere33"), central, at_race + QPoint(0, upper_piece));
    starthere5_ = make_pointer(QStringLiteral("starthere5"), central,
                               frame + QPoint(centre[NEW_HORSE] - HORSE_BUBBLE_TIP, below_choices));
}

void MainWindow::build_entries(QWidget* central) {
    auto* entries = new QLabel(QStringLiteral("Database Entries:"), central);
    entries->setFont(sans_font(12, true));
    entries->adjustSize();
    entries->move(MARGIN + 8, HEADINGS_Y);
    auto* created = new QLabel(QStringLiteral("Created:"), central);
    created->setFont(sans_font(12, true));
    created->adjustSize();
    created->move(MARGIN + 408 + 161 - 4 - created->width(), HEADINGS_Y);

    panel_ = new EntriesPanel(central);
    panel_->move(MARGIN, PANEL_Y);
    connect(panel_, &EntriesPanel::row_clicked, this, &MainWindow::on_row_clicked);
    connect(panel_, &EntriesPanel::row_double_clicked, this, &MainWindow::on_row_double_clicked);
    // The Delete key follows the Delete button's enabled state, so it does nothing while the entry
    // commands are off.
    connect(panel_, &EntriesPanel::delete_key_pressed, this, [this] {
        if (delbut_->isEnabled())
            delete_selected();
    });
    connect(panel_->name_field(), &NameField::enter_pressed, this, &MainWindow::name_meeting);
    connect(panel_->name_field(), &NameField::focus_lost, this, &MainWindow::on_name_field_left);

    scroller_ = new QScrollBar(Qt::Vertical, central);
    scroller_->setObjectName(QStringLiteral("scroller"));
    scroller_->setGeometry(MARGIN + EntriesPanel::WIDTH, PANEL_Y, SCROLLER_WIDTH,
                           EntriesPanel::HEIGHT);
    // The bar starts disabled at 1..1 until a list sets its range, and one page step is one screen
    // of rows.
    scroller_->setRange(1, 1);
    scroller_->setPageStep(VISIBLE_ROWS);
    scroller_->setEnabled(false);
    connect(scroller_, &QScrollBar::valueChanged, this, &MainWindow::on_scrolled);
    // The panel forwards wheel turns to the bar, so wheel scrolling reaches on_scrolled like a
    // drag does.
    panel_->set_wheel_target(scroller_);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Centring happens only on the first show; later shows leave the window where it is.
    if (centred_)
        return;
    centred_ = true;
    centre_on_screen(this);
    // Once the window is up, the race editor gets ready to open within one frame.
    QTimer::singleShot(0, this, [this] { RaceEditor::prepare_drawing(model_, platform_, *this); });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The program ends. Unsaved work is offered for saving first, while every window
    // opened from here stands as it is, so that Cancel leaves them all, typing included.
    // Then each closes as its own Close ends it: the race editor stores its race (an open
    // horse wizard ends as its Cancel does), so a Yes saves that too; the add-race wizard
    // ends as its Cancel does, the graph closes.
    const MessageAnswer answer =
        ask_about_unsaved_work("closing Gallopex", race_editor_holds_changes());
    // With no difference from the saved list and no race editor changes, the answer is No without
    // a question, and the close goes ahead.
    if (answer != MessageAnswer::Yes && answer != MessageAnswer::No) {
        event->ignore();
        return;
    }
    // Only visible top-level children are closed. This happens before the save, so what they store
    // on closing is in the model that save_unsaved_work writes.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() && child->isVisible())
            child->close();
    }
    // If the save fails or is cancelled, the program stays open, but the child windows are already
    // closed.
    if (answer == MessageAnswer::Yes && !save_unsaved_work()) {
        event->ignore();
        return;
    }
    platform_.quit_help();
    event->accept();
    // Windows connected to closed, such as the season figures, close along with this one.
    emit closed();
}

// --- Entries window -------------------------------------------------------------------

int16_t MainWindow::position_of_row(int row) const {
    // For example, top_row 5 and row 3 give position 7. The result can fall outside
    // 1..MAX_ENTRIES, so callers check it.
    return static_cast<int16_t>(model_.state.top_row + row - 1);
}

void MainWindow::menu_redraw() {
    // Rows whose position is outside the list, or is neither a meeting nor a race, are left as
    // they were, highlight included.
    for (int r = 1; r <= VISIBLE_ROWS; ++r) {
        const int p = position_of_row(r);
        if (p < 1 || p > MAX_ENTRIES)
            continue;
        const Position& position = at(model_, p);
        const QString caption = to_qt(position.entry.caption);
        const QString date = to_qt(position.entry.datecreate);
        if (position.entry.kind == EntryKind::Meeting) {
            panel_->show_meeting(r, caption, date);
        } else if (position.entry.kind == EntryKind::Race) {
            panel_->show_race(r, caption, date);
            // Only a race directly below another race changes the connector of the row above it.
            if (r != 1 && panel_->shows_race(r - 1))
                panel_->set_connector(r - 1, QStringLiteral("divider2"));
        } else {
            continue;
        }
        panel_->set_highlight(r, position.entry.selected == SELECTED);
    }
}

void MainWindow::set_scroll_range(bool enabled, int16_t minimum, int16_t maximum) {
    // Blocking signals keeps programmatic changes from reaching on_scrolled; callers keep top_row
    // themselves.
    const QSignalBlocker quiet(scroller_);
    if (enabled)
        scroller_->setRange(minimum, maximum);
    scroller_->setEnabled(enabled);
}

void MainWindow::set_scroll_value(int16_t value) {
    const QSignalBlocker quiet(scroller_);
    scroller_->setValue(value);
}

void MainWindow::drop_row_highlights() {
    for (int r = 1; r <= VISIBLE_ROWS; ++r)
        panel_->set_highlight(r, false);
}

void MainWindow::clear_rows() {
    for (int r = 1; r <= VISIBLE_ROWS; ++r)
        panel_->clear_row(r);
}

void MainWindow::select_row(int row) {
    // Selection is exclusive: every mark is cleared first, then only this position is marked, and
    // the redraw shows the new highlight.
    clear_selection(model_, *this);
    const int16_t p = position_of_row(row);
    at(model_, p).entry.selected = SELECTED;
    menu_redraw();
    panel_->name_field()->hide();

    const EntryKind kind = at(model_, p).entry.kind;
    // offer makes a choice available without demoting it if it is currently chosen.
    auto offer = [this](int choice) {
        if (choice_state(choice) != ChoiceState::Chosen)
            set_choice(choice, ChoiceState::Available);
    };
    if (kind == EntryKind::Meeting) {
        // A meeting cannot take a horse, so if New Horse was chosen, the choice passes to New Race
        // before New Horse becomes unavailable.
        const bool horse_was_chosen = choice_state(NEW_HORSE) == ChoiceState::Chosen;
        offer(NEW_MEETING);
        offer(NEW_RACE);
        if (horse_was_chosen)
            set_choice(NEW_RACE, ChoiceState::Chosen);
        set_choice(NEW_HORSE, ChoiceState::Unavailable);
    } else if (kind == EntryKind::Race) {
        offer(NEW_MEETING);
        offer(NEW_RACE);
        offer(NEW_HORSE);
    } else {
        // Any other kind leaves the choices and Go as they were.
        return;
    }
    gobut_->setDown(false);
}

void MainWindow::unhighlight_row(int row) {
    panel_->set_highlight(row, false);
}

// Returns the row where the position is shown. If the position is above the view, it becomes the
// top row, at row 1. If it is beyond the tenth row, the view scrolls: with top_row 1, position 20
// and two empty captions after it, top_row becomes 18 and the row is 3. Otherwise the highlighted
// row is returned, and VISIBLE_ROWS + 1 means none is highlighted.
int MainWindow::bring_into_view(int16_t position) {
    AppState& state = model_.state;
    if (position < state.top_row) {
        state.top_row = position;
        set_scroll_value(position);
        menu_redraw();
        return 1;
    }
    if (position > state.top_row + 9) {
        const int16_t empty = empty_captions_after(model_, position);
        state.top_row = static_cast<int16_t>(position - empty);
        set_scroll_value(state.top_row);
        menu_redraw();
        return 1 + empty;
    }
    for (int r = 1; r <= VISIBLE_ROWS; ++r) {
        if (panel_->is_highlighted(r))
            return r;
    }
    return VISIBLE_ROWS + 1;
}

void MainWindow::set_entry_commands(bool on) {
    // Edit, Delete and Analyse always switch together, so entry_commands_on can read Edit alone.
    // The import items are then re-evaluated from window_level.
    openbut_->setDown(false);
    delbut_->setDown(false);
    openbut_->setEnabled(on);
    delbut_->setEnabled(on);
    graph_actual_menu_->setEnabled(on);
    update_import_commands();
}

bool MainWindow::entry_commands_on() const {
    return openbut_->isEnabled();
}

// --- New choices and pointers ---------------------------------------------------------

ChoiceState MainWindow::choice_state(int choice) const {
    return choices_[choice]->state();
}

void MainWindow::set_choice(int choice, ChoiceState state) {
    choices_[choice]->set_state(state);
}

int MainWindow::chosen_choice() const {
    for (int i = NEW_MEETING; i <= NEW_HORSE; ++i) {
        if (choice_state(i) == ChoiceState::Chosen)
            return i;
    }
    // 0 means no choice is chosen.
    return 0;
}

void MainWindow::reset_command_controls() {
    set_choice(NEW_MEETING, ChoiceState::Chosen);
    set_choice(NEW_RACE, ChoiceState::Unavailable);
    set_choice(NEW_HORSE, ChoiceState::Unavailable);
    gobut_->setDown(false);
    set_entry_commands(false);
}

bool MainWindow::pointer_shown(Pointer pointer) const {
    switch (pointer) {
    case Pointer::StartHere:
        return !starthere_->isHidden();
    case Pointer::NameField:
        // The name field's bubble belongs to the entries panel, not to this window.
        return !panel_->pointer()->isHidden();
    case Pointer::NewRace:
        return !starthere3_->isHidden();
    case Pointer::Go:
        return !starthere4_->isHidden();
    case Pointer::NewHorse:
        return !starthere5_->isHidden();
    }
    // Reached only for a value outside the listed enumerators.
    return false;
}

void MainWindow::set_pointer(Pointer pointer, bool shown) {
    switch (pointer) {
    case Pointer::StartHere:
        starthere_->setVisible(shown);
        break;
    case Pointer::NameField:
        panel_->pointer()->setVisible(shown);
        break;
    case Pointer::NewRace:
        // One bubble in two pieces: always together.
        starthere3_->setVisible(shown);
        starthere33_->setVisible(shown);
        break;
    case Pointer::Go:
        starthere4_->setVisible(shown);
        break;
    case Pointer::NewHorse:
        starthere5_->setVisible(shown);
        break;
    }
}

void MainWindow::make_new_horse_available() {
    set_choice(NEW_HORSE, ChoiceState::Available);
    // In tutorial mode, the New Horse bubble appears as soon as the wizard reports an added race.
    if (model_.state.tutorial_mode == 1)
        set_pointer(Pointer::NewHorse, true);
}

void MainWindow::end_tutorial() {
    // Hides every bubble, including both pieces of the New Race bubble.
    model_.state.tutorial_mode = 0;
    for (const Pointer pointer :
         {Pointer::StartHere, Pointer::NameField, Pointer::NewRace, Pointer::Go, Pointer::NewHorse})
        set_pointer(pointer, false);
}

void MainWindow::child_window_closed() {
    // window_level goes straight to 0 and the entry commands come on. Callers that saved the
    // earlier entry-command state, such as import_window_closed and season_figures_closed, restore
    // it right after.
    model_.state.window_level = 0;
    set_entry_commands(true);
    // The keyboard comes back to the list the user left for the child window.
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

NameField* MainWindow::name_field() const {
    return panel_->name_field();
}

// --- Events of the list ---------------------------------------------------------------

void MainWindow::on_row_clicked(int row) {
    const int16_t p = position_of_row(row);
    // Empty rows and rows beyond the list ignore clicks, and so does every row while a child
    // window is open.
    if (p < 1 || p > MAX_ENTRIES || at(model_, p).entry.caption.empty())
        return;
    if (model_.state.window_level > 0)
        return;
    select_row(row);
    set_entry_commands(true);
    // Focus goes to the panel so that the Delete key reaches it next.
    panel_->setFocus(Qt::MouseFocusReason);
}

void MainWindow::on_row_double_clicked(int) {
    // The row is ignored; edit acts on the current selection.
    if (model_.state.window_level <= 0)
        edit();
}

void MainWindow::on_scrolled(int value) {
    // A user scroll moves top_row directly. The name field is hidden because its row may now show
    // a different entry.
    model_.state.top_row = static_cast<int16_t>(value);
    menu_redraw();
    panel_->name_field()->hide();
}

void MainWindow::on_name_field_left() {
    // In the tutorial, leaving the name field moves the bubble on from the field to New Race.
    if (pointer_shown(Pointer::NameField)) {
        set_pointer(Pointer::NameField, false);
        set_pointer(Pointer::NewRace, true);
    }
}

// --- Windows of the next steps --------------------------------------------------------

void MainWindow::open_add_race_wizard(int16_t meeting) {
    // The wizard is modeless and gets the meeting's caption. Its race_added signal, rather than
    // its closing, makes New Horse available.
    auto* wizard = new AddRaceWizard(model_, platform_, *this, meeting,
                                     at(model_, meeting).entry.caption, this);
    connect(wizard, &AddRaceWizard::race_added, this, &MainWindow::make_new_horse_available);
    connect(wizard, &AddRaceWizard::closed, this, &MainWindow::child_window_closed);
    wizard->show();
}

void MainWindow::exec_options_window() {
    OptionsWindow options(model_, platform_, this);
    // When options are saved, the course list is rebuilt from the new settings and the rows are
    // redrawn.
    connect(&options, &OptionsWindow::saved, this, [this] {
        fill_course_list();
        menu_redraw();
    });
    options.exec();
}

void MainWindow::exec_about_window() {
    AboutWindow about(platform_, this);
    about.exec();
}

void MainWindow::exec_welcome_window() {
    WelcomeWindow welcome(this);
    welcome.exec();
}

} // namespace gallopex::ui

#include "moc_main_window.cpp"
