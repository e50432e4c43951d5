#include "ui/wizards/add_race_wizard.h"

#include "model/entry_checks.h"
#include "model/entry_list.h"
#include "model/text.h"
#include "qt_text/latin1.h"
#include "ui/common/field_box.h"
#include "ui/common/full_list.h"
#include "ui/common/pictures.h"
#include "ui/common/ui_fonts.h"
#include "ui/common/weight_fields.h"
#include "ui/common/window_placement.h"
#include "ui/wizards/wizard_layout.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

namespace gallopex::ui {

namespace {

using namespace wizard_layout;

constexpr int LAST_STEP = 3;
constexpr int NEWSPAPER_HELP_TOPIC = 15;

const QColor STEP_GREEN(31, 94, 58);

const char* const WIZARD_ERROR = "Wizard Error";

template <typename Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel* text_label(const QString& text, QWidget* parent, const QFont& font) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->adjustSize();
    return label;
}

// The label in front of a step's boxes; its "&" letter (Alt + the letter) goes to `buddy`.
QLabel* field_label(const QString& text, QWidget* parent, QPoint at, QLineEdit* buddy) {
    auto* label = new QLabel(text, parent);
    label->setFont(sans_font(12, true));
    label->adjustSize();
    label->move(at);
    label->setBuddy(buddy);
    return label;
}

FieldBox* entry_box(const char* name, QWidget* parent, QRect rect, int max_length) {
    auto* box = named(new FieldBox(parent), name);
    box->setFont(sans_font(12, false));
    box->setGeometry(rect);
    if (max_length > 0)
        box->setMaxLength(max_length);
    return box;
}

QFrame* rule(QWidget* parent, int y) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(CONTENT_X, y, CONTENT_WIDTH, 3);
    return line;
}

std::string text_of(const QLineEdit* box) {
    return from_qt(box->text());
}

// The number a box holds, read leniently: no leading number counts as 0.
double value_in(const QLineEdit* box) {
    return value_of(text_of(box));
}

} // namespace

AddRaceWizard::AddRaceWizard(Model& model, Platform& platform, EntriesView& entries,
                             int16_t insertpos, const std::string& meetname, QWidget* parent)
    : QDialog(parent), model_(model), platform_(platform), entries_(entries), insertpos_(insertpos),
      meetname_(meetname) {
    setObjectName(QStringLiteral("addrace"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    set_fixed_dialog_frame(this, false);

    auto* strip = named(new QLabel(this), "jockeypic");
    strip->setGeometry(0, 0, STRIP_WIDTH, STRIP_HEIGHT);
    strip->setPixmap(picture(QStringLiteral("jockeypic"), QSize(STRIP_WIDTH, STRIP_HEIGHT)));

    named(text_label(QStringLiteral("Add New Race"), this, sans_font(19, true)), "Label1")
        ->move(CONTENT_X, 12);
    auto* intro = named(text_label(QStringLiteral("This wizard will add a new race to the "
                                                  "meeting..."),
                                   this, sans_font(12, false)),
                        "Label2");
    intro->setWordWrap(true);
    intro->setGeometry(CONTENT_X, 40, CONTENT_WIDTH, 32);

    meetname_label_ = named(text_label(QString(), this, sans_font(13, true)), "meetname");
    meetname_label_->setGeometry(CONTENT_X, 76, CONTENT_WIDTH, 18);
    QPalette green = meetname_label_->palette();
    green.setColor(QPalette::WindowText, STEP_GREEN);
    meetname_label_->setPalette(green);
    // A long name is shortened to the window's width; the whole name is its tool tip.
    const QString name = to_qt(meetname_);
    const QString shown =
        meetname_label_->fontMetrics().elidedText(name, Qt::ElideRight, CONTENT_WIDTH);
    meetname_label_->setText(shown);
    if (shown != name)
        meetname_label_->setToolTip(name);
    rule(this, 97);

    build_step_1();
    build_step_2();
    build_step_3();
    build_buttons();
    setFixedSize(WINDOW_WIDTH, STRIP_HEIGHT);

    position_ = 1;
    show_step();
}

AddRaceWizard::~AddRaceWizard() = default;

QWidget* AddRaceWizard::build_step(int step, const char* instruction) {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("steppic%1").arg(step));
    panel->setGeometry(CONTENT_X, STEP_Y, CONTENT_WIDTH, STEP_HEIGHT);
    QLabel* text = text_label(QString::fromLatin1(instruction), panel, sans_font(12, false));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setGeometry(0, 0, CONTENT_WIDTH, 36);
    QLabel* number = text_label(QStringLiteral("Step %1 - ").arg(step), panel, sans_font(13, true));
    number->move(0, ROW1_Y + 2);
    QPalette green = number->palette();
    green.setColor(QPalette::WindowText, STEP_GREEN);
    number->setPalette(green);
    panel->hide();
    steppic_[step] = panel;
    return panel;
}

void AddRaceWizard::build_step_1() {
    QWidget* panel = build_step(
        1, "Please enter the race time of this new race (e.g. 2:30) and click \"Next\":");
    racetime_ = entry_box("racetime", panel, QRect(BOX_X, ROW1_Y, 60, BOX_HEIGHT), 0);
    field_label(QStringLiteral("Race Time:"), panel, QPoint(TITLE_X, ROW1_Y + 3), racetime_);
    connect(racetime_, &QLineEdit::textChanged, this, &AddRaceWizard::on_race_time_changed);
    connect(racetime_, &FieldBox::enter_pressed, this, &AddRaceWizard::next);
}

void AddRaceWizard::build_step_2() {
    QWidget* panel =
        build_step(2, "Enter the number of runners declared in this race, and click \"Next\":");
    tot_runners_ = entry_box("tot_runners", panel, QRect(BOX_X, ROW1_Y, 32, BOX_HEIGHT), 2);
    field_label(QStringLiteral("N&o of Runners:"), panel, QPoint(TITLE_X, ROW1_Y + 3),
                tot_runners_);
    connect(tot_runners_, &FieldBox::enter_pressed, this, &AddRaceWizard::next);
}

void AddRaceWizard::build_step_3() {
    QWidget* panel =
        build_step(3, "Lastly, please enter the top weight in this race, and click \"Finish\":");
    QLabel* title =
        field_label(QStringLiteral("Top Weight:"), panel, QPoint(TITLE_X, ROW1_Y + 3), nullptr);
    weights_ = new WeightFields(
        panel, {QRect(BOX_X, ROW1_Y, 28, BOX_HEIGHT), QRect(BOX_X + 48, ROW1_Y, 32, BOX_HEIGHT),
                QRect(TITLE_X - 2, ROW1_Y - 2, CONTENT_WIDTH - TITLE_X + 2, BOX_HEIGHT + 4),
                QStringLiteral("Top Weight:")});
    title->setBuddy(weights_->stones());
    connect(weights_, &WeightFields::done, this, &AddRaceWizard::next);
}

void AddRaceWizard::build_buttons() {
    rule(this, BUTTONS_Y - 12);
    auto make = [this](const QString& text, const char* name, int x, int width) {
        auto* button = named(new QPushButton(text, this), name);
        button->setFont(sans_font(12, false));
        button->setGeometry(x, BUTTONS_Y, width, BUTTON_HEIGHT);
        button->setAutoDefault(false);
        return button;
    };
    const int right = CONTENT_X + CONTENT_WIDTH;
    ctxthelpbut_ = make(QStringLiteral("?"), "ctxthelpbut", CONTENT_X, 28);
    ctxthelpbut_->setFont(sans_font(13, true));
    ctxthelpbut_->setToolTip(QStringLiteral("Where do I find this Information in my Newspaper?"));
    backbut_ =
        make(QStringLiteral("<- Back"), "backbut", right - 3 * BUTTON_WIDTH - 18, BUTTON_WIDTH);
    nextbut_ =
        make(QStringLiteral("Next ->"), "nextbut", right - 2 * BUTTON_WIDTH - 14, BUTTON_WIDTH);
    cancelbut_ = make(QStringLiteral("Cancel"), "cancelbut", right - BUTTON_WIDTH, BUTTON_WIDTH);
    // Enter on the focused Next button presses it.
    nextbut_->setAutoDefault(true);

    connect(backbut_, &QPushButton::clicked, this, &AddRaceWizard::back);
    connect(nextbut_, &QPushButton::clicked, this, &AddRaceWizard::next);
    connect(cancelbut_, &QPushButton::clicked, this, &AddRaceWizard::cancel);
    connect(ctxthelpbut_, &QPushButton::clicked, this,
            [this] { platform_.show_help_popup(NEWSPAPER_HELP_TOPIC); });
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
        first = weights_->first_box();
        sound = "topweight";
        ctxthelpbut_->setEnabled(true);
    }
    first->setFocus();
    first->selectAll();
    play_commentary(sound);
}

void AddRaceWizard::arrange_weight_boxes() {
    weights_->set_units(gallopex::weight_units(model_.settings));
}

void AddRaceWizard::next() {
    bool accepted = false;
    if (position_ == 1)
        accepted = passes(check_race_time(text_of(racetime_)));
    else if (position_ == 2)
        accepted = passes(check_runners(text_of(tot_runners_)));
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
    emit closed();
}

WeightUnits AddRaceWizard::weight_units() const {
    return weights_->units();
}

// --- Checks ---------------------------------------------------------------------------

FieldBox* AddRaceWizard::box_for(EntryBox box) const {
    switch (box) {
    case EntryBox::RaceTime:
        return racetime_;
    case EntryBox::Runners:
        return tot_runners_;
    default:
        return weights_->box(box);
    }
}

bool AddRaceWizard::passes(const EntryCheck& check) {
    if (check.accepted())
        return true;
    platform_.show_message(
        {MessageIcon::Exclamation, WIZARD_ERROR, *check.message, MessageButtons::Ok});
    FieldBox* box = box_for(check.focus);
    box->setFocus();
    if (check.select)
        box->selectAll();
    return false;
}

bool AddRaceWizard::check_top_weight() {
    const WeightEntry entry =
        check_weight(WeightKind::TopWeight, weights_->units(), weights_->texts());
    if (!passes(entry.check))
        return false;
    weights_->show_texts(entry.shown); // 9 st 14 lb shows as 10 st 0 lb
    return true;
}

// --- Finish ---------------------------------------------------------------------------

void AddRaceWizard::finish() {
    if (refuse_if_list_full(model_, platform_)) {
        position_ = LAST_STEP; // nothing is added; the typed values stay
        return;
    }
    Model& model = model_;
    const double top_weight = weights_->pounds();
    const std::string date = datecreate_text(platform_.today());
    // The checks keep the runners to 2..20.
    const int16_t runners = to_int16(value_in(tot_runners_)).value_or(0);

    menu_insertitem(model, entries_, insertpos_, EntryKind::Race, meetname_, date,
                    text_of(racetime_), runners, top_weight);

    // The meeting's races run up to the next meeting, or to the end of the list.
    int16_t last = static_cast<int16_t>(model.state.next_free - 1);
    for (int p = insertpos_ + 1; p <= MAX_ENTRIES; ++p) {
        if (at(model, p).entry.kind == EntryKind::Meeting) {
            last = static_cast<int16_t>(p - 1);
            break;
        }
    }
    menu_sortitems(model, entries_, static_cast<int16_t>(insertpos_ + 1), last, 1);

    emit race_added();
    hand_back();
    accept();
}

// --- Events ---------------------------------------------------------------------------

void AddRaceWizard::on_race_time_changed() {
    if (racetime_->text().contains(QLatin1Char('.'))) // comes back here, with none left
        racetime_->setText(to_qt(race_time_typed(text_of(racetime_))));
    racetime_->setCursorPosition(int(racetime_->text().size()));
}

void AddRaceWizard::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    centre_on_screen(this);
    // The user types on in the wizard at once: it takes the keyboard from the main window.
    raise();
    activateWindow();
}

void AddRaceWizard::play_commentary(const char* base_name) {
    if (model_.settings.soundon != 1)
        return;
    platform_.play_sound(platform_.data_folder() + "/sound/" + base_name +
                         num_text(platform_.random_variant()) + ".wav");
}

} // namespace gallopex::ui
