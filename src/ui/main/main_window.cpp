#include "ui/main/main_window.h"

#include "model/entry_list.h"
#include "model/text.h"
#include "platform/qt/latin1.h"
#include "ui/common/pictures.h"
#include "ui/main/entries_panel.h"
#include "ui/main/name_field.h"
#include "ui/main/picture_button.h"
#include "ui/main/ui_fonts.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace gallopex::ui {

namespace {

// Window layout, in pixels of the window's client area below the menu bar.
constexpr int MARGIN = 10;
constexpr int CLIENT_WIDTH = MARGIN + EntriesPanel::WIDTH + 17 + MARGIN;
constexpr int BANNER_HEIGHT = 70;
constexpr int FRAME_Y = BANNER_HEIGHT + 8;
constexpr int FRAME_HEIGHT = 108;
constexpr int HEADINGS_Y = FRAME_Y + FRAME_HEIGHT + 6;
constexpr int PANEL_Y = HEADINGS_Y + 18;
constexpr int CLIENT_HEIGHT = PANEL_Y + EntriesPanel::HEIGHT + MARGIN;

// Inside the Create panel.
constexpr int CHOICES_Y = 36;
constexpr std::array<int, 4> CHOICE_X = {0, 16, 146, 262};
constexpr QSize BUTTON_SIZE(70, 48);
constexpr int BUTTONS_Y = 14;
constexpr int DELETE_X = CLIENT_WIDTH - 2 * MARGIN - 8 - BUTTON_SIZE.width();
constexpr int EDIT_X = DELETE_X - BUTTON_SIZE.width() - 6;
constexpr int GO_X = EDIT_X - BUTTON_SIZE.width() - 6;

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
    build_menus();

    layout()->setSizeConstraint(QLayout::SetFixedSize);
    reset_command_controls();
}

MainWindow::~MainWindow() = default;

// --- Building -------------------------------------------------------------------------

void MainWindow::build_menus() {
    auto add = [this](QMenu* menu, const QString& text, const char* name, const QKeySequence& key) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        return action;
    };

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
    file->addSeparator();
    QAction* options = add(file, QStringLiteral("O&ptions..."), "file_options_menu",
                           QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(options, &QAction::triggered, this, &MainWindow::show_options);
    file->addSeparator();
    QAction* exit =
        add(file, QStringLiteral("E&xit"), "file_exit_menu", QKeySequence(Qt::CTRL | Qt::Key_X));
    connect(exit, &QAction::triggered, this, &MainWindow::close);

    QMenu* graph = menuBar()->addMenu(QStringLiteral("&Graph"));
    graph_actual_menu_ = add(graph, QStringLiteral("Analyse Actual &Results"), "graph_actual_menu",
                             QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(graph_actual_menu_, &QAction::triggered, this, &MainWindow::analyse);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    QAction* contents = add(help, QStringLiteral("&Contents"), "help_contents_menu",
                            QKeySequence(Qt::CTRL | Qt::Key_H));
    connect(contents, &QAction::triggered, this, &MainWindow::help_contents);
    QAction* about =
        add(help, QStringLiteral("&About"), "help_about_menu", QKeySequence(Qt::CTRL | Qt::Key_B));
    connect(about, &QAction::triggered, this, &MainWindow::show_about);
}

QLabel* MainWindow::make_pointer(const QString& name, QWidget* parent, QPoint position) {
    auto* pointer = new QLabel(parent);
    pointer->setObjectName(name);
    const QSize size = picture_size(name);
    pointer->setGeometry(QRect(position, size));
    pointer->setPixmap(picture(name, size));
    pointer->setAttribute(Qt::WA_TransparentForMouseEvents);
    pointer->hide();
    return pointer;
}

void MainWindow::build_create_panel(QWidget* central) {
    top_frame_ = new QFrame(central);
    top_frame_->setObjectName(QStringLiteral("top_frame"));
    top_frame_->setGeometry(MARGIN, FRAME_Y, CLIENT_WIDTH - 2 * MARGIN, FRAME_HEIGHT);
    top_frame_->setFrameShape(QFrame::StyledPanel);
    top_frame_->setFrameShadow(QFrame::Sunken);

    auto* heading = new QLabel(QStringLiteral("Create"), top_frame_);
    heading->setFont(sans_font(15, true));
    heading->move(12, 6);
    heading->adjustSize();

    const std::array<QString, 4> captions = {QString(), QStringLiteral("New Meeting"),
                                             QStringLiteral("New Race"),
                                             QStringLiteral("New Horse")};
    const std::array<QString, 4> tips = {QString(), QStringLiteral("Select to Create New Meeting"),
                                         QStringLiteral("Select to Create New Race"),
                                         QStringLiteral("Select to Create New Horse")};
    for (int i = NEW_MEETING; i <= NEW_HORSE; ++i) {
        choices_[i] = new NewChoice(i, captions[i], tips[i], top_frame_);
        choices_[i]->caption()->setFont(sans_font(13, false));
        choices_[i]->caption()->adjustSize();
        choices_[i]->bullet()->move(CHOICE_X[i], CHOICES_Y);
        const int caption_y = CHOICES_Y + (16 - choices_[i]->caption()->height()) / 2;
        choices_[i]->caption()->move(CHOICE_X[i] + 22, caption_y);
        connect(choices_[i], &NewChoice::clicked, this, [this, i] { choose_new(i); });
    }

    gobut_ = new PictureButton(QStringLiteral("gobutimg"), QStringLiteral("gobutinimg"), QString(),
                               BUTTON_SIZE, top_frame_);
    gobut_->setObjectName(QStringLiteral("gobut"));
    gobut_->setToolTip(QStringLiteral("Create New Item"));
    gobut_->move(GO_X, BUTTONS_Y);
    connect(gobut_, &QAbstractButton::clicked, this, &MainWindow::create);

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

    // The pointers at Go hang below it; those at the New choices below their captions.
    // The New Race bubble reaches below the panel, so its lower piece lies outside it.
    const int go_centre = GO_X + BUTTON_SIZE.width() / 2;
    const int below_buttons = BUTTONS_Y + BUTTON_SIZE.height();
    starthere_ = make_pointer(QStringLiteral("starthere"), top_frame_,
                              QPoint(go_centre - 40, below_buttons - 2));
    starthere4_ = make_pointer(QStringLiteral("starthere4"), top_frame_,
                               QPoint(go_centre - 40, below_buttons - 2));
    const int race_tip = CHOICE_X[NEW_RACE] + 50;
    const QPoint race_bubble(race_tip - 50, CHOICES_Y + 18);
    starthere3_ = make_pointer(QStringLiteral("starthere3"), top_frame_, race_bubble);
    starthere33_ = make_pointer(QStringLiteral("starthere33"), central,
                                top_frame_->pos() + race_bubble +
                                    QPoint(0, picture_size(QStringLiteral("starthere3")).height()));
    const int horse_tip = CHOICE_X[NEW_HORSE] + 50;
    starthere5_ = make_pointer(QStringLiteral("starthere5"), top_frame_,
                               QPoint(horse_tip - 140, CHOICES_Y + 18));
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
    connect(panel_, &EntriesPanel::delete_key_pressed, this, [this] {
        if (delbut_->isEnabled())
            delete_selected();
    });
    connect(panel_->name_field(), &NameField::enter_pressed, this, &MainWindow::name_meeting);
    connect(panel_->name_field(), &NameField::focus_lost, this, &MainWindow::on_name_field_left);

    scroller_ = new QScrollBar(Qt::Vertical, central);
    scroller_->setObjectName(QStringLiteral("scroller"));
    scroller_->setGeometry(MARGIN + EntriesPanel::WIDTH, PANEL_Y, 17, EntriesPanel::HEIGHT);
    scroller_->setRange(1, 1);
    scroller_->setPageStep(VISIBLE_ROWS);
    scroller_->setEnabled(false);
    connect(scroller_, &QScrollBar::valueChanged, this, &MainWindow::on_scrolled);
    panel_->set_wheel_target(scroller_);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (centred_)
        return;
    centred_ = true;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    platform_.quit_help();
    event->accept();
    emit closed();
}

// --- Entries window -------------------------------------------------------------------

int16_t MainWindow::position_of_row(int row) const {
    return static_cast<int16_t>(model_.state.top_row + row - 1);
}

void MainWindow::menu_redraw() {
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
            if (r != 1 && panel_->shows_race(r - 1))
                panel_->set_connector(r - 1, QStringLiteral("divider2"));
        } else {
            continue;
        }
        panel_->set_highlight(r, position.entry.selected == SELECTED);
    }
}

void MainWindow::set_scroll_range(bool enabled, int16_t minimum, int16_t maximum) {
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
    clear_selection(model_, *this);
    const int16_t p = position_of_row(row);
    at(model_, p).entry.selected = SELECTED;
    menu_redraw();
    panel_->name_field()->hide();

    const EntryKind kind = at(model_, p).entry.kind;
    auto offer = [this](int choice) {
        if (choice_state(choice) != ChoiceState::Chosen)
            set_choice(choice, ChoiceState::Available);
    };
    if (kind == EntryKind::Meeting) {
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
        return;
    }
    gobut_->setDown(false);
}

void MainWindow::unhighlight_row(int row) {
    panel_->set_highlight(row, false);
}

int MainWindow::bring_into_view(int16_t position) {
    AppState& state = model_.state;
    if (position < state.top_row) {
        state.top_row = position;
        set_scroll_value(position);
        menu_redraw();
        return 1;
    }
    if (position > state.top_row + 9) {
        int16_t top = position;
        int row = 1;
        for (int k = position + 1; k <= position + 9; ++k) {
            if (k > MAX_ENTRIES || at(model_, k).entry.caption.empty()) {
                --top;
                ++row;
            }
        }
        state.top_row = top;
        set_scroll_value(top);
        menu_redraw();
        return row;
    }
    for (int r = 1; r <= VISIBLE_ROWS; ++r) {
        if (panel_->is_highlighted(r))
            return r;
    }
    return VISIBLE_ROWS + 1;
}

void MainWindow::set_entry_commands(bool on) {
    openbut_->setDown(false);
    delbut_->setDown(false);
    openbut_->setEnabled(on);
    delbut_->setEnabled(on);
    graph_actual_menu_->setEnabled(on);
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
        return !panel_->pointer()->isHidden();
    case Pointer::NewRace:
        return !starthere3_->isHidden();
    case Pointer::Go:
        return !starthere4_->isHidden();
    case Pointer::NewHorse:
        return !starthere5_->isHidden();
    }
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
    if (model_.state.tutorial_mode == 1)
        set_pointer(Pointer::NewHorse, true);
}

void MainWindow::child_window_closed() {
    model_.state.window_level = 0;
    set_entry_commands(true);
}

NameField* MainWindow::name_field() const {
    return panel_->name_field();
}

// --- Events of the list ---------------------------------------------------------------

void MainWindow::on_row_clicked(int row) {
    const int16_t p = position_of_row(row);
    if (p < 1 || p > MAX_ENTRIES || at(model_, p).entry.caption.empty())
        return;
    if (model_.state.window_level > 0)
        return;
    select_row(row);
    set_entry_commands(true);
    panel_->setFocus(Qt::MouseFocusReason);
}

void MainWindow::on_row_double_clicked(int) {
    if (model_.state.window_level <= 0)
        edit();
}

void MainWindow::on_scrolled(int value) {
    model_.state.top_row = static_cast<int16_t>(value);
    menu_redraw();
    panel_->name_field()->hide();
}

void MainWindow::on_name_field_left() {
    if (pointer_shown(Pointer::NameField)) {
        set_pointer(Pointer::NameField, false);
        set_pointer(Pointer::NewRace, true);
    }
}

// --- Windows of the next steps --------------------------------------------------------

void MainWindow::open_add_race_wizard(int16_t) {
    // The add-race wizard is not part of the program yet: nothing opens, so the main
    // window is free again at once.
    child_window_closed();
}

void MainWindow::open_race_editor(int16_t, bool) {
    // The race editor is not part of the program yet.
    child_window_closed();
}

void MainWindow::open_graph(int16_t, int16_t) {
    // The graph window is not part of the program yet.
    child_window_closed();
}

void MainWindow::exec_options_window() {}
void MainWindow::exec_about_window() {}
void MainWindow::exec_welcome_window() {}

} // namespace gallopex::ui
