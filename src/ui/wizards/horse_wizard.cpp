#include "ui/wizards/horse_wizard.h"

#include "model/entry_checks.h"
#include "model/text.h"
#include "qt_text/latin1.h"
#include "ui/common/pictures.h"
#include "ui/common/ui_fonts.h"
#include "ui/common/weight_fields.h"
#include "ui/common/window_placement.h"
#include "ui/race_editor/race_editor.h"
#include "ui/race_editor/runner_box.h"
#include "ui/wizards/wizard_layout.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace gallopex::ui {

namespace {

using namespace wizard_layout;

constexpr int FIRST_HELP_TOPIC = 12; // step 1; steps 2..5 follow on

const QColor STEP_GREEN(31, 94, 58);

const char* const WIZARD_ERROR = "Wizard Error";

QLabel* text_label(const QString& text, QWidget* parent, const QFont& font) {
    auto* made = new QLabel(text, parent);
    made->setFont(font);
    made->adjustSize();
    return made;
}

FieldBox* entry_box(const char* name, QWidget* parent, QRect rect, int max_length) {
    auto* box = new FieldBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setFont(sans_font(12, false));
    box->setGeometry(rect);
    if (max_length > 0)
        box->setMaxLength(max_length);
    return box;
}

std::string text_of(const QLineEdit* box) {
    return from_qt(box->text());
}

double number_in(const QLineEdit* box) {
    return value_of(from_qt(box->text()));
}

} // namespace

// --- Form boxes -----------------------------------------------------------------------

void FormBox::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool stays = event->key() == Qt::Key_Backspace || text == QLatin1String(".");
    const bool character = !text.isEmpty() && text.at(0).isPrint();
    FieldBox::keyPressEvent(event);
    if (!enter && !stays && character && !(event->modifiers() & Qt::ControlModifier))
        emit typed();
}

// --- Building -------------------------------------------------------------------------

HorseWizard::HorseWizard(Model& model, Platform& platform, RaceEditor& editor)
    : QDialog(&editor), model_(model), platform_(platform), editor_(editor) {
    setObjectName(QStringLiteral("addhorse"));
    set_fixed_dialog_frame(this, false);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    auto* strip = new QLabel(this);
    strip->setObjectName(QStringLiteral("jockeypic"));
    strip->setGeometry(0, 0, STRIP_WIDTH, STRIP_HEIGHT);
    strip->setPixmap(picture(QStringLiteral("jockeypic"), QSize(STRIP_WIDTH, STRIP_HEIGHT)));

    QLabel* title = text_label(QStringLiteral("Add / Edit Horse"), this, sans_font(19, true));
    title->setObjectName(QStringLiteral("Label1"));
    title->move(CONTENT_X, 12);
    auto* intro = new QLabel(
        QStringLiteral("This wizard will allow you to add and edit a horse's details, in this "
                       "race..."),
        this);
    intro->setObjectName(QStringLiteral("Label2"));
    intro->setFont(sans_font(12, false));
    intro->setWordWrap(true);
    intro->setGeometry(CONTENT_X, 40, CONTENT_WIDTH, 32);
    meetname_ = new QLabel(QStringLiteral("<No Name>"), this);
    meetname_->setObjectName(QStringLiteral("meetname"));
    meetname_->setTextFormat(Qt::PlainText);
    meetname_->setFont(sans_font(13, true));
    meetname_->setGeometry(CONTENT_X, 76, CONTENT_WIDTH, 18);
    QPalette green = meetname_->palette();
    green.setColor(QPalette::WindowText, STEP_GREEN);
    meetname_->setPalette(green);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(CONTENT_X, 97, CONTENT_WIDTH, 3);

    const QFont font = sans_font(12, false);
    const QFont bold = sans_font(12, true);

    // Step 1
    QWidget* step1 = build_step(1,
                                QStringLiteral("Please enter the horse number (and name if you "
                                               "wish, although this is optional):"),
                                QStringLiteral("Horse Number:"));
    horseno_ = entry_box("horseno", step1, QRect(BOX_X, ROW1_Y, 32, BOX_HEIGHT), 2);
    text_label(QStringLiteral("Horse Name:"), step1, bold)->move(TITLE_X, ROW2_Y + 3);
    horsename_ = entry_box("horsename", step1, QRect(BOX_X, ROW2_Y, 180, BOX_HEIGHT), 20);
    connect(horseno_, &FieldBox::enter_pressed, horsename_, &FieldBox::select_and_focus);
    connect(horsename_, &FieldBox::enter_pressed, this, &HorseWizard::next);

    // Step 2
    QWidget* step2 = build_step(2,
                                QStringLiteral("Now please enter the horse's form for this race. "
                                               "You can enter up to 6 results only:"),
                                QStringLiteral("Horse Form:"));
    for (int k = 1; k <= FORM_FIGURES; ++k) {
        auto* box = new FormBox(step2);
        box->setObjectName(QStringLiteral("hform%1").arg(k));
        box->setFont(font);
        box->setMaxLength(2);
        box->setAlignment(Qt::AlignCenter);
        box->setGeometry(BOX_X + (k - 1) * 30, ROW1_Y, 26, BOX_HEIGHT);
        hform_[k] = box;
        connect(box, &FormBox::typed, this, [this, k] { on_form_key(k); });
        connect(box, &FieldBox::enter_pressed, this, [this, k] { on_form_enter(k); });
        connect(box, &QLineEdit::textChanged, this, [this] { formback_ = 0; });
    }
    QFont note_font = font;
    note_font.setItalic(true);
    QLabel* note = text_label(QStringLiteral("Enter the results as they appear in your newspaper."),
                              step2, note_font);
    note->move(TITLE_X, ROW2_Y + 3);

    // Step 3
    QWidget* step3 = build_step(
        3, QStringLiteral("You now need to enter the horse's age. The minimum is 2 years old:"),
        QStringLiteral("Age:"));
    horseage_ = entry_box("horseage", step3, QRect(BOX_X, ROW1_Y, 32, BOX_HEIGHT), 2);
    connect(horseage_, &FieldBox::enter_pressed, this, &HorseWizard::next);

    // Step 4
    QWidget* step4 = build_step(4,
                                QStringLiteral("Please enter the weight this horse is carrying. "
                                               "If it is the Top Weight, you can check the box "
                                               "below:"),
                                QStringLiteral("Weight Carried:"));
    weights_ = new WeightFields(
        step4, {QRect(BOX_X, ROW1_Y, 28, BOX_HEIGHT), QRect(BOX_X + 48, ROW1_Y, 32, BOX_HEIGHT),
                QRect(TITLE_X - 2, ROW1_Y - 2, CONTENT_WIDTH - TITLE_X + 2, BOX_HEIGHT + 4),
                QStringLiteral("Weight Carried:")});
    tw_check_ = new QCheckBox(QStringLiteral("Top Weight"), step4);
    tw_check_->setObjectName(QStringLiteral("tw_check"));
    tw_check_->setFont(font);
    tw_check_->move(BOX_X, ROW2_Y);
    tw_check_->adjustSize();
    connect(weights_, &WeightFields::done, this, &HorseWizard::next);
    connect(tw_check_, &QCheckBox::toggled, this, &HorseWizard::on_top_weight_ticked);

    // Step 5
    QWidget* step5 = build_step(5,
                                QStringLiteral("Lastly, enter the \"Position in Betting\" of this "
                                               "horse, as it appears in your newspaper:"),
                                QStringLiteral("Position in Betting:"));
    sp_ = entry_box("sp", step5, QRect(BOX_X, ROW1_Y, 32, BOX_HEIGHT), 2);
    connect(sp_, &FieldBox::enter_pressed, this, &HorseWizard::next);

    build_buttons();
    setFixedSize(WINDOW_WIDTH, STRIP_HEIGHT);
    setWindowTitle(QStringLiteral("Add / Edit Horse (Step 1 of 5)"));
}

HorseWizard::~HorseWizard() = default;

QWidget* HorseWizard::build_step(int step, const QString& instruction, const QString& title) {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("steppic%1").arg(step));
    panel->setGeometry(CONTENT_X, STEP_Y, CONTENT_WIDTH, STEP_HEIGHT);
    auto* text = new QLabel(instruction, panel);
    text->setFont(sans_font(12, false));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setGeometry(0, 0, CONTENT_WIDTH, 36);
    QLabel* step_label =
        text_label(QStringLiteral("Step %1 - ").arg(step), panel, sans_font(13, true));
    step_label->move(0, ROW1_Y + 2);
    QPalette green = step_label->palette();
    green.setColor(QPalette::WindowText, STEP_GREEN);
    step_label->setPalette(green);
    text_label(title, panel, sans_font(12, true))->move(TITLE_X, ROW1_Y + 3);
    panel->hide();
    steppic_[step] = panel;
    return panel;
}

void HorseWizard::build_buttons() {
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(CONTENT_X, BUTTONS_Y - 12, CONTENT_WIDTH, 3);

    auto make = [this](const QString& text, const char* name, QRect rect) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QString::fromLatin1(name));
        button->setFont(sans_font(12, false));
        button->setGeometry(rect);
        button->setAutoDefault(false);
        return button;
    };
    constexpr int width = BUTTON_WIDTH;
    constexpr int height = BUTTON_HEIGHT;
    const int right = CONTENT_X + CONTENT_WIDTH;
    ctxthelpbut_ =
        make(QStringLiteral("?"), "ctxthelpbut", QRect(CONTENT_X, BUTTONS_Y, 28, height));
    ctxthelpbut_->setFont(sans_font(13, true));
    ctxthelpbut_->setToolTip(QStringLiteral("Where do I find this Information in my Newspaper?"));
    cancelbut_ =
        make(QStringLiteral("Cancel"), "cancelbut", QRect(right - width, BUTTONS_Y, width, height));
    nextbut_ = make(QStringLiteral("Next ->"), "nextbut",
                    QRect(right - 2 * width - 14, BUTTONS_Y, width, height));
    backbut_ = make(QStringLiteral("<- Back"), "backbut",
                    QRect(right - 3 * width - 18, BUTTONS_Y, width, height));
    // Enter on the focused Next button presses it, as typing through the form ends there.
    nextbut_->setAutoDefault(true);

    connect(ctxthelpbut_, &QPushButton::clicked, this, [this] {
        platform_.show_help_popup(FIRST_HELP_TOPIC + std::min<int>(position_, 5) - 1);
    });
    connect(backbut_, &QPushButton::clicked, this, &HorseWizard::back);
    connect(nextbut_, &QPushButton::clicked, this, &HorseWizard::next);
    connect(cancelbut_, &QPushButton::clicked, this, &HorseWizard::cancel);
}

void HorseWizard::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centre_on_screen(this);
}

// --- Opening --------------------------------------------------------------------------

void HorseWizard::open_for(int16_t slot) {
    horsepos_ = slot;
    insertpos_ = editor_.insertpos();
    meetname_->setText(to_qt(editor_.meeting_heading() + " @ " + editor_.racetime_text()));
    tot_runners_ = editor_.tot_runners_text();
    tw_label_ = num_text(editor_.top_weight_in_fields());

    if (slot != 0) {
        horseno_->setText(to_qt(num_text(slot)));
        const Runner& runner = at(model_, insertpos_).runners[slot];
        horsename_->setText(to_qt(runner.name.empty() ? std::string(NO_NAME) : runner.name));
        const FormBoxes boxes = form_boxes_of(runner);
        for (int k = 1; k <= FORM_FIGURES; ++k)
            hform_[k]->setText(to_qt(boxes[k]));
        if (runner.weight != 0) {
            weights_->set_units(weight_units(model_.settings));
            weights_->show_weight(runner.weight);
        }
        if (runner.age != 0)
            horseage_->setText(to_qt(num_text(runner.age)));
        if (runner.betting_pos != 0)
            sp_->setText(to_qt(num_text(runner.betting_pos)));
    }
    show();
    // Typing goes on in the wizard at once, beside the race editor that opened it.
    raise();
    activateWindow();
    check_position();
}

// --- Moving between the steps ---------------------------------------------------------

void HorseWizard::play_step_sound(const char* name) {
    if (model_.settings.soundon != 1)
        return;
    platform_.play_sound(platform_.data_folder() + "/sound/" + name +
                         std::to_string(platform_.random_variant()) + ".wav");
}

void HorseWizard::check_position() {
    if (position_ > STEPS) {
        finish();
        return;
    }
    backbut_->setEnabled(position_ > 1);
    nextbut_->setText(position_ < STEPS ? QStringLiteral("Next ->") : QStringLiteral("Finish"));
    setWindowTitle(QStringLiteral("Add / Edit Horse (Step %1 of 5)").arg(position_));
    for (int step = 1; step <= STEPS; ++step)
        steppic_[step]->hide();
    steppic_[position_]->show();

    switch (position_) {
    case 1:
        if (number_in(horseno_) != 0)
            horsename_->select_and_focus();
        else
            horseno_->select_and_focus();
        break;
    case 2:
        hform_[1]->select_and_focus();
        play_step_sound("form");
        break;
    case 3:
        horseage_->select_and_focus();
        play_step_sound("age");
        break;
    case 4:
        weights_->set_units(weight_units(model_.settings));
        weights_->first_box()->select_and_focus();
        play_step_sound("weight");
        break;
    case 5:
        sp_->select_and_focus();
        play_step_sound("posbet");
        break;
    default:
        break;
    }
}

void HorseWizard::next() {
    if (position_ <= STEPS && !step_accepted())
        return;
    ++position_;
    check_position();
}

void HorseWizard::back() {
    if (position_ <= 1)
        return;
    if (position_ == 3)
        formback_ = 1;
    --position_;
    check_position();
}

void HorseWizard::on_form_key(int box) {
    if (box < FORM_FIGURES)
        hform_[box + 1]->select_and_focus();
    else
        nextbut_->setFocus(Qt::OtherFocusReason);
}

void HorseWizard::on_form_enter(int box) {
    on_form_key(box);
    next();
}

void HorseWizard::on_top_weight_ticked(bool ticked) {
    if (ticked)
        weights_->show_texts(top_weight_tick_texts(weights_->units(), value_of(tw_label_)));
    else
        weights_->clear();
}

// --- Checks ---------------------------------------------------------------------------

FieldBox* HorseWizard::box_for(EntryBox box) const {
    switch (box) {
    case EntryBox::HorseNumber:
        return horseno_;
    case EntryBox::FirstForm:
        return hform_[1];
    case EntryBox::Age:
        return horseage_;
    case EntryBox::Betting:
        return sp_;
    default:
        return weights_->box(box);
    }
}

bool HorseWizard::passes(const EntryCheck& check) {
    if (check.accepted())
        return true;
    platform_.show_message(
        {MessageIcon::Exclamation, WIZARD_ERROR, *check.message, MessageButtons::Ok});
    FieldBox* box = box_for(check.focus);
    if (check.select)
        box->select_and_focus();
    else
        box->setFocus(Qt::OtherFocusReason);
    return false;
}

bool HorseWizard::step_accepted() {
    switch (position_) {
    case 1:
        return check_number();
    case 2:
        return check_form();
    case 3:
        return passes(check_age(text_of(horseage_)));
    case 4:
        return check_weight();
    case 5:
        return passes(check_betting_position(text_of(sp_), value_of(tot_runners_)));
    default:
        return true;
    }
}

bool HorseWizard::check_number() {
    if (!passes(check_horse_number(text_of(horseno_), value_of(tot_runners_))))
        return false;
    horsename_->setText(to_qt(horse_name_entered(text_of(horsename_))));
    return true;
}

bool HorseWizard::check_form() {
    if (!passes(check_first_form(text_of(hform_[1]))))
        return false;
    FormBoxes boxes;
    for (int k = 1; k <= FORM_FIGURES; ++k)
        boxes[k] = text_of(hform_[k]);
    const int16_t typed = complete_form(boxes);
    // After a step back to the form, the completed boxes are not the user's count: it is
    // kept unless a box was changed.
    if (formback_ == 0)
        entries_ = typed;
    for (int k = 1; k <= FORM_FIGURES; ++k)
        hform_[k]->setText(to_qt(boxes[k]));
    return true;
}

bool HorseWizard::check_weight() {
    const WeightEntry entry = gallopex::check_weight(WeightKind::WeightCarried, weights_->units(),
                                                     weights_->texts(), value_of(tw_label_));
    if (!passes(entry.check))
        return false;
    weights_->show_texts(entry.shown); // 10 st 14 lb shows as 11 st 0 lb
    return true;
}

// --- Finish and Cancel ----------------------------------------------------------------

void HorseWizard::finish() {
    const int16_t typed = to_int16(number_in(horseno_)).value_or(0);
    if (typed < 1 || typed > MAX_RUNNERS || insertpos_ < 1 || insertpos_ > MAX_ENTRIES)
        return; // step 1 accepts only the race's horse numbers

    // Which slot receives the data. A wizard opened for a new runner takes the typed
    // number as it is; one opened for a runner asks before moving its data to another.
    if (horsepos_ == 0) {
        horsepos_ = typed;
        model_.state.new_horse_mode = 0;
    } else if (number_in(horseno_) != horsepos_) {
        const MessageAnswer answer = platform_.show_message(
            {MessageIcon::Exclamation, "Overwrite Data",
             "This will overwrite the data for horse " + text_of(horseno_) + ",\nAre you sure?",
             MessageButtons::YesNo});
        if (answer != MessageAnswer::Yes)
            return;
        horsepos_ = typed;
        editor_.delete_selected_horse();
        editor_.runner_box(horsepos_)->set_picture(RunnerBox::SELECTED);
    }

    weight_ = weights_->pounds();

    Runner& runner = at(model_, insertpos_).runners[horsepos_];
    runner.horseno = horsepos_;
    runner.name = text_of(horsename_);
    HorseFinish data;
    data.age = text_of(horseage_);
    for (int k = 1; k <= FORM_FIGURES; ++k)
        data.form[k] = text_of(hform_[k]);
    data.entries = entries_;
    data.top_weight = tw_label_;
    data.weight = weight_;
    data.betting = text_of(sp_);
    data.runners = tot_runners_;
    data.horse_number = text_of(horseno_);
    finish_runner(runner, data);

    editor_.show_runner(horsepos_);
    editor_.pmenu_rebuild();
    editor_.update_actuals();
    editor_.set_horse_commands(true, true);
    close_wizard();
}

void HorseWizard::cancel() {
    close_wizard();
}

void HorseWizard::close_wizard() {
    if (done_)
        return;
    done_ = true;
    model_.state.window_level = 1;
    editor_.set_runner_boxes_accepting(true);
    close();
}

void HorseWizard::reject() {
    cancel();
}

void HorseWizard::closeEvent(QCloseEvent* event) {
    // Closed by the system rather than a button: as Cancel.
    if (!done_) {
        done_ = true;
        model_.state.window_level = 1;
        editor_.set_runner_boxes_accepting(true);
    }
    // Not QDialog's own handling, which would reject (Cancel) once more.
    event->accept();
}

} // namespace gallopex::ui
