/*
 * A five-step wizard that fills in or edits one runner of a race: number and name, up to six form
 * figures, age, weight carried and position in betting. open_for loads the race and, for an
 * existing slot, that runner's values before showing the steps. FormBox moves focus along the form
 * boxes as figures are typed. Each Next runs the step's check, which may rewrite the boxes with
 * normalised text. finish chooses the runner slot, asking before it moves data to another number.
 * It then copies the box texts into the Runner through finish_runner and emits runner_stored.
 */
#include "ui/wizards/horse_wizard.h"

#include "analysis/rating.h"
#include "model/text.h"
#include "qt_text/latin1.h"
#include "ui/common/plain_text.h"
#include "ui/common/ui_fonts.h"
#include "ui/common/weight_fields.h"
#include "ui/wizards/wizard_layout.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace gallopex::ui {

namespace {

using namespace wizard_layout;

// help_topic adds step - 1 to this value, so steps 1 to 5 map to topics 12 to 16.
constexpr int FIRST_HELP_TOPIC = 12; // step 1; steps 2..5 follow on

std::string text_of(const QLineEdit* box) {
    return from_qt(box->text());
}

// The value of a box's text, converted with from_qt and read by value_of.
double number_in(const QLineEdit* box) {
    return value_of(text_of(box));
}

} // namespace

// --- Form boxes -------------------------------------------------------------------------

void FormBox::keyPressEvent(QKeyEvent* event) {
    // The key and its text are captured before the base handler runs, so the later decision does
    // not depend on what that handler does with the event.
    const QString text = event->text();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Backspace and a dot keep focus in the box instead of moving on.
    const bool stays = event->key() == Qt::Key_Backspace || text == QLatin1String(".");
    const bool character = !text.isEmpty() && text.at(0).isPrint();
    FieldBox::keyPressEvent(event);
    // Only a printable character typed without Ctrl emits typed. Enter is handled separately
    // through enter_pressed.
    if (!enter && !stays && character && !(event->modifiers() & Qt::ControlModifier))
        emit typed();
}

// --- Building ---------------------------------------------------------------------------

HorseWizard::HorseWizard(Model& model, Platform& platform, QWidget* parent)
    : WizardFrame(model, platform,
                  {"addhorse", QStringLiteral("Add / Edit Horse"),
                   QStringLiteral("This wizard will allow you to add and edit a horse's details, "
                                  "in this race..."),
                   QStringLiteral("Add / Edit Horse (Step %1 of 5)"), STEPS},
                  parent) {
    QWidget* step1 = add_step(1, QStringLiteral("Please enter the horse number (and name if you "
                                                "wish, although this is optional):"));
    add_title(step1, QStringLiteral("Horse Number:"), ROW1_Y);
    horseno_ = add_box(step1, "horseno", QRect(BOX_X, ROW1_Y, 32, BOX_HEIGHT), 2);
    add_title(step1, QStringLiteral("Horse Name:"), ROW2_Y);
    horsename_ = add_box(step1, "horsename", QRect(BOX_X, ROW2_Y, 180, BOX_HEIGHT), 20);
    // Enter in the number box moves to the name; Enter in the name box acts as Next.
    connect(horseno_, &FieldBox::enter_pressed, horsename_, &FieldBox::select_and_focus);
    connect(horsename_, &FieldBox::enter_pressed, this, &HorseWizard::next);

    QWidget* step2 = add_step(2, QStringLiteral("Now please enter the horse's form for this "
                                                "race. You can enter up to 6 results only:"));
    add_title(step2, QStringLiteral("Horse Form:"), ROW1_Y);
    // hform_ is indexed from 1 to FORM_FIGURES. The boxes are 26 pixels wide and placed every 30
    // pixels.
    for (int k = 1; k <= FORM_FIGURES; ++k) {
        auto* box = new FormBox(step2);
        box->setObjectName(QStringLiteral("hform%1").arg(k));
        box->setFont(sans_font(12, false));
        box->setMaxLength(2);
        box->setAlignment(Qt::AlignCenter);
        box->setGeometry(BOX_X + (k - 1) * 30, ROW1_Y, 26, BOX_HEIGHT);
        hform_[k] = box;
        // A typed figure moves focus to the next box. Enter moves on the same way and then runs
        // Next.
        connect(box, &FormBox::typed, this, [this, k] { on_form_key(k); });
        connect(box, &FieldBox::enter_pressed, this, [this, k] { on_form_enter(k); });
        // Any change to a form box resets formback_, so an edit after stepping back to the form
        // lets check_form record the figure count again.
        connect(box, &QLineEdit::textChanged, this, [this] { formback_ = 0; });
    }
    QFont note_font = sans_font(12, false);
    note_font.setItalic(true);
    plain_label(QStringLiteral("Enter the results as they appear in your newspaper."), step2,
                note_font)
        ->move(TITLE_X, ROW2_Y + 3);

    QWidget* step3 = add_step(3, QStringLiteral("You now need to enter the horse's age. The "
                                                "minimum is 2 years old:"));
    add_title(step3, QStringLiteral("Age:"), ROW1_Y);
    horseage_ = add_box(step3, "horseage", QRect(BOX_X, ROW1_Y, 32, BOX_HEIGHT), 2);
    connect(horseage_, &FieldBox::enter_pressed, this, &HorseWizard::next);

    QWidget* step4 = add_step(4, QStringLiteral("Please enter the weight this horse is carrying. "
                                                "If it is the Top Weight, you can check the box "
                                                "below:"));
    add_title(step4, QStringLiteral("Weight Carried:"), ROW1_Y);
    weights_ = new WeightFields(
        step4, {QRect(BOX_X, ROW1_Y, 28, BOX_HEIGHT), QRect(BOX_X + 48, ROW1_Y, 32, BOX_HEIGHT),
                QRect(TITLE_X - 2, ROW1_Y - 2, CONTENT_WIDTH - TITLE_X + 2, BOX_HEIGHT + 4),
                QStringLiteral("Weight Carried:")});
    tw_check_ = new QCheckBox(QStringLiteral("Top Weight"), step4);
    tw_check_->setObjectName(QStringLiteral("tw_check"));
    tw_check_->setFont(sans_font(12, false));
    tw_check_->move(BOX_X, ROW2_Y);
    tw_check_->adjustSize();
    connect(weights_, &WeightFields::done, this, &HorseWizard::next);
    // Ticking fills the weight boxes from the race's top weight; unticking clears them.
    connect(tw_check_, &QCheckBox::toggled, this, &HorseWizard::on_top_weight_ticked);

    QWidget* step5 = add_step(5, QStringLiteral("Lastly, enter the \"Position in Betting\" of "
                                                "this horse, as it appears in your newspaper:"));
    add_title(step5, QStringLiteral("Position in Betting:"), ROW1_Y);
    sp_ = add_box(step5, "sp", QRect(BOX_X, ROW1_Y, 32, BOX_HEIGHT), 2);
    connect(sp_, &FieldBox::enter_pressed, this, &HorseWizard::next);

    add_buttons();
}

// --- Opening ----------------------------------------------------------------------------

void HorseWizard::open_for(const HorseWizardRace& race, int16_t slot) {
    // Slot 0 means a new horse: none of the boxes are filled, and finish takes the typed number as
    // the slot.
    horsepos_ = slot;
    insertpos_ = race.insertpos;
    set_meetname(to_qt(race.meetname));
    tot_runners_ = race.tot_runners;
    tw_label_ = num_text(race.top_weight);

    if (slot != 0) {
        horseno_->setText(to_qt(num_text(slot)));
        // The runner is read from the race entry at insertpos_, at index `slot`.
        const Runner& runner = at(model_, insertpos_).runners[slot];
        // An empty name is shown as NO_NAME.
        horsename_->setText(to_qt(runner.name.empty() ? std::string(NO_NAME) : runner.name));
        const FormBoxes boxes = form_boxes_of(runner);
        for (int k = 1; k <= FORM_FIGURES; ++k)
            hform_[k]->setText(to_qt(boxes[k]));
        // A zero weight, age or betting position leaves its box as it is rather than showing 0.
        // Units are set before show_weight so the weight appears in the units the settings choose.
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
    show_step();
}

// --- Moving between the steps -----------------------------------------------------------

void HorseWizard::enter_step(int step) {
    switch (step) {
    case 1:
        // With a number filled in, step 1 starts at the name.
        (number_in(horseno_) != 0 ? horsename_ : horseno_)->select_and_focus();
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
        // Units come from the settings on each visit, so a change of options between visits takes
        // effect.
        weights_->set_units(weight_units(model_.settings));
        weights_->first_box()->select_and_focus();
        play_step_sound("weight");
        break;
    // Step 5 and any step number beyond it.
    default:
        sp_->select_and_focus();
        play_step_sound("posbet");
        break;
    }
}

void HorseWizard::leaving_back(int step) {
    // Going Back from step 3 returns to the form. formback_ then keeps check_form from replacing
    // the figure count unless a form box is changed.
    if (step == 3)
        formback_ = 1;
}

int HorseWizard::help_topic(int step) const {
    // Steps above STEPS are clamped to the last topic, so step 7 gives 12 + 5 - 1 = 16.
    return FIRST_HELP_TOPIC + std::min(step, STEPS) - 1;
}

void HorseWizard::on_form_key(int box) {
    // The last form box passes focus to the Next button instead of another box.
    if (box < FORM_FIGURES)
        hform_[box + 1]->select_and_focus();
    else
        next_button()->setFocus(Qt::OtherFocusReason);
}

void HorseWizard::on_form_enter(int box) {
    on_form_key(box);
    next();
}

void HorseWizard::on_top_weight_ticked(bool ticked) {
    // top_weight_tick_texts turns the race's top weight into box texts for the current units.
    if (ticked)
        weights_->show_texts(top_weight_tick_texts(weights_->units(), value_of(tw_label_)));
    else
        weights_->clear();
}

// --- Checks -----------------------------------------------------------------------------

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

bool HorseWizard::step_accepted(int step) {
    switch (step) {
    case 1:
        return check_number();
    case 2:
        return check_form();
    case 3:
        return passes(check_age(text_of(horseage_)));
    case 4:
        return check_weight();
    default:
        // The betting position is checked against the race's runner count.
        return passes(check_betting_position(text_of(sp_), value_of(tot_runners_)));
    }
}

bool HorseWizard::check_number() {
    if (!passes(check_horse_number(text_of(horseno_), value_of(tot_runners_))))
        return false;
    // The name box is replaced with what horse_name_entered returns for the typed name.
    horsename_->setText(to_qt(horse_name_entered(text_of(horsename_))));
    return true;
}

bool HorseWizard::check_form() {
    if (!passes(check_first_form(text_of(hform_[1]))))
        return false;
    FormBoxes boxes;
    for (int k = 1; k <= FORM_FIGURES; ++k)
        boxes[k] = text_of(hform_[k]);
    // The boxes as completed by complete_form are written back to the form boxes below. Its
    // returned count becomes entries_ only when formback_ is 0.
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

// --- Finish -----------------------------------------------------------------------------

void HorseWizard::finish() {
    // A number that does not convert gives 0, which the range test below rejects.
    const int16_t typed = to_int16(number_in(horseno_)).value_or(0);
    if (typed < 1 || typed > MAX_RUNNERS || insertpos_ < 1 || insertpos_ > MAX_ENTRIES)
        return; // step 1 accepts only the race's horse numbers

    // Which slot receives the data. After New Horse the typed number is taken as it is,
    // whatever the slot holds; New Horse stands until a Finish uses it, so a Finish after
    // a cancelled New Horse takes it too. Otherwise moving a runner's data to another
    // number asks first.
    if (model_.state.new_horse_mode == 1 || horsepos_ == 0) {
        // For example, after New Horse with 7 typed, slot 7 is written and new_horse_mode is
        // cleared.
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
        // overwriting carries the new slot and is emitted before the runner is written.
        emit overwriting(horsepos_);
    }

    Runner& runner = at(model_, insertpos_).runners[horsepos_];
    // The slot's number and name are set directly. The remaining fields go to finish_runner as
    // typed text, together with the race's runner count and top weight.
    runner.horseno = horsepos_;
    runner.name = text_of(horsename_);
    HorseFinish data;
    data.age = text_of(horseage_);
    for (int k = 1; k <= FORM_FIGURES; ++k)
        data.form[k] = text_of(hform_[k]);
    // This is the form-figure count last taken by check_form.
    data.entries = entries_;
    data.top_weight = tw_label_;
    data.weight = weights_->pounds();
    data.betting = text_of(sp_);
    data.runners = tot_runners_;
    data.horse_number = text_of(horseno_);
    finish_runner(runner, data);

    // runner_stored carries the slot that was written, and then the wizard ends.
    emit runner_stored(horsepos_);
    end_wizard();
}

} // namespace gallopex::ui

#include "moc_horse_wizard.cpp"
