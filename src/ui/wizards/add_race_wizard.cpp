#include "ui/wizards/add_race_wizard.h"

#include "model/entry_list.h"
#include "model/text.h"
#include "platform/qt/latin1.h"
#include "ui/common/pictures.h"
#include "ui/main/main_window.h"
#include "ui/main/ui_fonts.h"
#include "ui/support/window_placement.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace gallopex::ui {

namespace {

constexpr int STRIP_WIDTH = 110;
constexpr int WINDOW_HEIGHT = 300;
constexpr int WINDOW_WIDTH = STRIP_WIDTH + 380;
constexpr int LEFT_MARGIN = 16;
constexpr int RIGHT_MARGIN = 14;
constexpr int CONTENT_WIDTH = WINDOW_WIDTH - STRIP_WIDTH - LEFT_MARGIN - RIGHT_MARGIN;
constexpr int LAST_STEP = 3;
constexpr int NEWSPAPER_HELP_TOPIC = 15;

const QColor ENTRY_COLOUR(255, 255, 192);
const QColor DISABLED_STONES_COLOUR(224, 224, 224);

const char* const WIZARD_ERROR = "Wizard Error";
const char* const ENTER_TOP_WEIGHT = "You must enter a Top Weight.";
const char* const WEIGHT_ABOVE_NOTHING =
    "Please make sure that the Top Weight value is more than 0.";

template <typename Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel* text_label(const QString& text, QWidget* parent = nullptr) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

void set_base_colour(QLineEdit* box, const QColor& colour) {
    QPalette colours = box->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        colours.setColor(group, QPalette::Base, colour);
    box->setPalette(colours);
}

std::string text_of(const QLineEdit* box) {
    return from_qt(box->text());
}

// The number a box holds, read leniently: no leading number counts as 0.
double value_in(const QLineEdit* box) {
    return value_of(text_of(box));
}

// The caption in front of a step's first box. The captions share one width, so the boxes of
// the three steps line up.
QLabel* box_label(const QString& text, QLineEdit* buddy) {
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    const int widest = label->fontMetrics().horizontalAdvance(QStringLiteral("No of Runners:"));
    label->setMinimumWidth(widest + 10);
    return label;
}

// A step's heading: "Step n - " in bold, then what to do, wrapped beside it.
QWidget* step_heading(int step, const char* instruction) {
    auto* heading = new QWidget;
    auto* layout = new QHBoxLayout(heading);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* number = text_label(QStringLiteral("Step %1 - ").arg(step));
    QFont bold = number->font();
    bold.setBold(true);
    number->setFont(bold);
    auto* text = text_label(QString::fromLatin1(instruction));
    text->setWordWrap(true);
    layout->addWidget(number, 0, Qt::AlignTop);
    layout->addWidget(text, 1, Qt::AlignTop);
    return heading;
}

QWidget* step_panel(int step, const char* instruction, QLayout* boxes) {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("steppic%1").arg(step));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(step_heading(step, instruction));
    layout->addLayout(boxes);
    layout->addStretch(1);
    return panel;
}

} // namespace

AddRaceWizard::AddRaceWizard(MainWindow& main, int16_t insertpos, const std::string& meetname)
    : QDialog(&main), main_(main), insertpos_(insertpos), meetname_(meetname) {
    setObjectName(QStringLiteral("addrace"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    set_fixed_dialog_frame(this, false);

    auto* strip = named(new QLabel, "jockeypic");
    strip->setPixmap(picture(QStringLiteral("jockeypic"), QSize(STRIP_WIDTH, WINDOW_HEIGHT)));
    strip->setFixedSize(STRIP_WIDTH, WINDOW_HEIGHT);

    auto* title = named(text_label(QStringLiteral("Add New Race")), "Label1");
    title->setFont(sans_font(20, true));
    auto* intro = named(
        text_label(QStringLiteral("This wizard will add a new race to the meeting...")), "Label2");
    meetname_label_ = named(text_label(QString()), "meetname");
    meetname_label_->setFont(sans_font(15, true));
    // A long name is shortened to the window's width; the whole name is its tool tip.
    const QString name = to_qt(meetname_);
    const QString shown =
        meetname_label_->fontMetrics().elidedText(name, Qt::ElideRight, CONTENT_WIDTH);
    meetname_label_->setText(shown);
    if (shown != name)
        meetname_label_->setToolTip(name);
    QPalette green = meetname_label_->palette();
    green.setColor(QPalette::WindowText, QColor(0x1f, 0x5e, 0x3a));
    meetname_label_->setPalette(green);
    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);

    steppic_[1] = build_step_1();
    steppic_[2] = build_step_2();
    steppic_[3] = build_step_3();

    ctxthelpbut_ = named(new QPushButton(QStringLiteral("?")), "ctxthelpbut");
    ctxthelpbut_->setToolTip(QStringLiteral("Where do I find this Information in my Newspaper?"));
    ctxthelpbut_->setFixedWidth(28);
    backbut_ = named(new QPushButton(QStringLiteral("<- Back")), "backbut");
    nextbut_ = named(new QPushButton(QStringLiteral("Next ->")), "nextbut");
    cancelbut_ = named(new QPushButton(QStringLiteral("Cancel")), "cancelbut");
    for (QPushButton* button : {ctxthelpbut_, backbut_, nextbut_, cancelbut_})
        button->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(ctxthelpbut_);
    buttons->addStretch(1);
    buttons->addWidget(backbut_);
    buttons->addWidget(nextbut_);
    buttons->addSpacing(10);
    buttons->addWidget(cancelbut_);

    auto* rule_below = new QFrame;
    rule_below->setFrameShape(QFrame::HLine);
    rule_below->setFrameShadow(QFrame::Sunken);

    auto* content = new QVBoxLayout;
    content->setContentsMargins(LEFT_MARGIN, 12, RIGHT_MARGIN, 12);
    content->setSpacing(4);
    content->addWidget(title);
    content->addSpacing(4);
    content->addWidget(intro);
    content->addWidget(meetname_label_);
    content->addSpacing(6);
    content->addWidget(rule);
    content->addSpacing(10);
    for (int step = 1; step <= LAST_STEP; ++step)
        content->addWidget(steppic_[step], 1);
    content->addWidget(rule_below);
    content->addSpacing(6);
    content->addLayout(buttons);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(strip, 0, Qt::AlignTop);
    layout->addLayout(content, 1);
    setFixedSize(WINDOW_WIDTH, WINDOW_HEIGHT);

    connect(backbut_, &QPushButton::clicked, this, &AddRaceWizard::back);
    connect(nextbut_, &QPushButton::clicked, this, &AddRaceWizard::next);
    connect(cancelbut_, &QPushButton::clicked, this, &AddRaceWizard::cancel);
    connect(ctxthelpbut_, &QPushButton::clicked, this,
            [this] { main_.platform().show_help_popup(NEWSPAPER_HELP_TOPIC); });
    connect(racetime_, &QLineEdit::textChanged, this, &AddRaceWizard::on_race_time_changed);

    position_ = 1;
    show_step();
}

AddRaceWizard::~AddRaceWizard() = default;

QLineEdit* AddRaceWizard::entry_box(const char* name, int max_length, int width) {
    auto* box = named(new QLineEdit, name);
    if (max_length > 0)
        box->setMaxLength(max_length);
    box->setFixedWidth(width);
    set_base_colour(box, ENTRY_COLOUR);
    box->installEventFilter(this);
    return box;
}

QWidget* AddRaceWizard::build_step_1() {
    racetime_ = entry_box("racetime", 0, 70);
    auto* label = box_label(QStringLiteral("Race Time:"), racetime_);
    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(0);
    boxes->addWidget(label);
    boxes->addWidget(racetime_);
    boxes->addStretch(1);
    return step_panel(1,
                      "Please enter the race time of this new race (e.g. 2:30) and click "
                      "\"Next\":",
                      boxes);
}

QWidget* AddRaceWizard::build_step_2() {
    tot_runners_ = entry_box("tot_runners", 2, 40);
    auto* label = box_label(QStringLiteral("N&o of Runners:"), tot_runners_);
    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(0);
    boxes->addWidget(label);
    boxes->addWidget(tot_runners_);
    boxes->addStretch(1);
    return step_panel(
        2, "Enter the number of runners declared in this race, and click \"Next\":", boxes);
}

QWidget* AddRaceWizard::build_step_3() {
    // Stones and pounds, with the kilogram panel lying over them for metric entry.
    auto* imperial = new QWidget;
    auto* imperial_row = new QHBoxLayout(imperial);
    imperial_row->setContentsMargins(0, 0, 0, 0);
    imperial_row->setSpacing(0);
    tw_stones_ = entry_box("tw_stones", 2, 40);
    tw_pounds_ = entry_box("tw_pounds", 0, 40);
    imperial_row->addWidget(box_label(QStringLiteral("Top Weight:"), tw_stones_));
    imperial_row->addWidget(tw_stones_);
    imperial_row->addWidget(text_label(QStringLiteral(" st")));
    imperial_row->addSpacing(8);
    imperial_row->addWidget(tw_pounds_);
    imperial_row->addWidget(text_label(QStringLiteral(" lb")));
    imperial_row->addStretch(1);

    metricpic_ = named(new QWidget, "metricpic");
    metricpic_->setAutoFillBackground(true);
    auto* metric_row = new QHBoxLayout(metricpic_);
    metric_row->setContentsMargins(0, 0, 0, 0);
    metric_row->setSpacing(0);
    tw_kgs_ = entry_box("tw_kgs", 0, 60);
    metric_row->addWidget(box_label(QStringLiteral("Top Weight:"), tw_kgs_));
    metric_row->addWidget(tw_kgs_);
    metric_row->addWidget(text_label(QStringLiteral(" kg")));
    metric_row->addStretch(1);

    auto* boxes = new QGridLayout;
    boxes->setContentsMargins(0, 0, 0, 0);
    boxes->addWidget(imperial, 0, 0);
    boxes->addWidget(metricpic_, 0, 0);
    return step_panel(
        3, "Lastly, please enter the top weight in this race, and click \"Finish\":", boxes);
}

// --- Steps ----------------------------------------------------------------------------

void AddRaceWizard::show_step() {
    if (position_ > LAST_STEP) {
        finish();
        return;
    }
    backbut_->setEnabled(position_ != 1);
    nextbut_->setText(position_ < LAST_STEP ? QStringLiteral("Next ->") : QStringLiteral("Finish"));
    setWindowTitle(QStringLiteral("Add New Race (Step %1 of 3)").arg(position_));
    for (int step = 1; step <= LAST_STEP; ++step)
        steppic_[step]->hide();
    steppic_[position_]->show();
    ctxthelpbut_->setEnabled(false);

    QLineEdit* first = nullptr;
    const char* sound = nullptr;
    if (position_ == 1) {
        first = racetime_;
        sound = "racetime";
    } else if (position_ == 2) {
        first = tot_runners_;
        sound = "runners";
    } else {
        arrange_weight_boxes();
        first = weight_entry_ == WeightEntry::StonesPounds ? tw_stones_
                : weight_entry_ == WeightEntry::PoundsOnly ? tw_pounds_
                                                           : tw_kgs_;
        sound = "topweight";
        ctxthelpbut_->setEnabled(true);
    }
    first->setFocus();
    first->selectAll();
    play_commentary(sound);
}

void AddRaceWizard::arrange_weight_boxes() {
    const Settings& settings = main_.model().settings;
    if (settings.metricset == 1)
        weight_entry_ = WeightEntry::Metric;
    else if (settings.poundsonly == 1)
        weight_entry_ = WeightEntry::PoundsOnly;
    else
        weight_entry_ = WeightEntry::StonesPounds;

    const bool metric = weight_entry_ == WeightEntry::Metric;
    metricpic_->setVisible(metric);
    tw_kgs_->setEnabled(metric);
    tw_stones_->setEnabled(weight_entry_ == WeightEntry::StonesPounds);
    tw_pounds_->setEnabled(!metric);
    if (weight_entry_ == WeightEntry::PoundsOnly) {
        // Pounds only: the stones box takes no part, so it holds nothing.
        tw_stones_->clear();
        set_base_colour(tw_stones_, DISABLED_STONES_COLOUR);
    } else {
        set_base_colour(tw_stones_, ENTRY_COLOUR);
    }
}

void AddRaceWizard::next() {
    bool accepted = false;
    if (position_ == 1)
        accepted = check_race_time();
    else if (position_ == 2)
        accepted = check_runners();
    else if (position_ == LAST_STEP)
        accepted = check_top_weight();
    if (!accepted)
        return;
    ++position_;
    show_step();
}

void AddRaceWizard::back() {
    if (position_ <= 1)
        return;
    --position_;
    show_step();
}

void AddRaceWizard::cancel() {
    reject();
}

void AddRaceWizard::reject() {
    hand_back();
    QDialog::reject();
}

void AddRaceWizard::hand_back() {
    if (handed_back_)
        return;
    handed_back_ = true;
    main_.child_window_closed();
}

// --- Checks ---------------------------------------------------------------------------

void AddRaceWizard::refuse(const std::string& text, QLineEdit* box, bool select) {
    main_.platform().show_message(
        {MessageIcon::Exclamation, WIZARD_ERROR, text, MessageButtons::Ok});
    box->setFocus();
    if (select)
        box->selectAll();
}

bool AddRaceWizard::check_race_time() {
    const QString text = racetime_->text();
    if (text.isEmpty()) {
        refuse("You must enter a Race Time.", racetime_, false);
        return false;
    }
    const bool only_digits_and_colons = std::all_of(
        text.begin(), text.end(), [](QChar c) { return c.unicode() >= '0' && c.unicode() <= ':'; });
    if (!only_digits_and_colons) {
        refuse("The Race Time must only contain the following characters:\n\n1234567890:",
               racetime_, true);
        return false;
    }
    if (text.front() == QLatin1Char(':') || text.back() == QLatin1Char(':')) {
        refuse("The first and last characters of the Race Time\nmust be a number.", racetime_,
               true);
        return false;
    }
    return true;
}

bool AddRaceWizard::check_runners() {
    if (tot_runners_->text().isEmpty()) {
        refuse("You must enter the Number of Runners.", tot_runners_, false);
        return false;
    }
    const double runners = value_in(tot_runners_);
    if (runners < 2) {
        refuse("The Number of Runners must be more than 1.", tot_runners_, true);
        return false;
    }
    if (runners > MAX_RUNNERS) {
        refuse("This version of the software does not support more than\n" + num_text(MAX_RUNNERS) +
                   " runners per race.",
               tot_runners_, true);
        return false;
    }
    return true;
}

bool AddRaceWizard::check_top_weight() {
    return weight_entry_ == WeightEntry::Metric ? check_metric_weight() : check_imperial_weight();
}

bool AddRaceWizard::check_imperial_weight() {
    const bool stones_given = !tw_stones_->text().isEmpty();
    const bool pounds_given = !tw_pounds_->text().isEmpty();
    if (!stones_given && !pounds_given) {
        refuse(ENTER_TOP_WEIGHT, tw_stones_->isEnabled() ? tw_stones_ : tw_pounds_, false);
        return false;
    }
    const double stones = value_in(tw_stones_);
    const double pounds = value_in(tw_pounds_);
    if (stones_given && pounds > POUNDS_PER_STONE) {
        refuse("There are only 14 pounds in a stone!", tw_pounds_, true);
        return false;
    }
    if (stones_given && stones < 1) {
        refuse(WEIGHT_ABOVE_NOTHING, tw_stones_, true);
        return false;
    }
    // Without stones the pounds are the whole weight; with them, negative pounds must not
    // take the weight to nothing or below.
    if ((!stones_given && pounds < 1) || (stones_given && stones * POUNDS_PER_STONE + pounds < 1)) {
        refuse(WEIGHT_ABOVE_NOTHING, tw_pounds_, true);
        return false;
    }
    if (stones_given && pounds == POUNDS_PER_STONE) {
        const QString carried = to_qt(num_text(stones + 1));
        // 99 st 14 lb carries to three digits; the box must not cut the stones short.
        tw_stones_->setMaxLength(std::max(tw_stones_->maxLength(), int(carried.size())));
        tw_stones_->setText(carried);
        tw_pounds_->setText(QStringLiteral("0"));
    }
    return true;
}

bool AddRaceWizard::check_metric_weight() {
    if (tw_kgs_->text().isEmpty()) {
        refuse(ENTER_TOP_WEIGHT, tw_kgs_, false);
        return false;
    }
    if (value_in(tw_kgs_) < 1) {
        refuse(WEIGHT_ABOVE_NOTHING, tw_kgs_, true);
        return false;
    }
    return true;
}

// --- Finish ---------------------------------------------------------------------------

double AddRaceWizard::top_weight_pounds() const {
    switch (weight_entry_) {
    case WeightEntry::Metric:
        return value_in(tw_kgs_) * POUNDS_PER_KG;
    case WeightEntry::PoundsOnly:
        return value_in(tw_pounds_);
    case WeightEntry::StonesPounds:
        break;
    }
    if (tw_stones_->text().isEmpty())
        return value_in(tw_pounds_);
    return value_in(tw_stones_) * POUNDS_PER_STONE + value_in(tw_pounds_);
}

void AddRaceWizard::finish() {
    if (main_.refuse_if_list_full()) {
        position_ = LAST_STEP; // nothing is added; the typed values stay
        return;
    }
    Model& model = main_.model();
    const double top_weight = top_weight_pounds();
    const std::string date = datecreate_text(main_.platform().today());
    // The checks keep the runners to 2..20.
    const int16_t runners = to_int16(value_in(tot_runners_)).value_or(0);

    menu_insertitem(model, main_, insertpos_, EntryKind::Race, meetname_, date, text_of(racetime_),
                    runners, top_weight);

    // The meeting's races run up to the next meeting, or to the end of the list.
    int16_t last = static_cast<int16_t>(model.state.next_free - 1);
    for (int p = insertpos_ + 1; p <= MAX_ENTRIES; ++p) {
        if (at(model, p).entry.kind == EntryKind::Meeting) {
            last = static_cast<int16_t>(p - 1);
            break;
        }
    }
    menu_sortitems(model, main_, static_cast<int16_t>(insertpos_ + 1), last, 1);

    main_.make_new_horse_available();
    hand_back();
    accept();
}

// --- Events ---------------------------------------------------------------------------

void AddRaceWizard::on_race_time_changed() {
    // A newspaper's 2.30 is the program's 2:30.
    QString text = racetime_->text();
    if (text.contains(QLatin1Char('.'))) {
        text.replace(QLatin1Char('.'), QLatin1Char(':'));
        racetime_->setText(text); // comes back here, with nothing left to replace
    }
    racetime_->setCursorPosition(int(racetime_->text().size()));
}

bool AddRaceWizard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return QDialog::eventFilter(watched, event);
    // Enter never reaches a box: in the stones box it moves on to the pounds, elsewhere it
    // is Next.
    if (watched == tw_stones_) {
        tw_pounds_->setFocus();
        tw_pounds_->selectAll();
    } else {
        next();
    }
    return true;
}

void AddRaceWizard::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        centre_on_screen(this);
}

void AddRaceWizard::play_commentary(const char* base_name) {
    Platform& platform = main_.platform();
    if (main_.model().settings.soundon != 1)
        return;
    platform.play_sound(platform.data_folder() + "/sound/" + base_name +
                        num_text(platform.random_variant()) + ".wav");
}

} // namespace gallopex::ui
