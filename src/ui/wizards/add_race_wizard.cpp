/*
 * A three-step WizardFrame that takes a race time, a number of runners and a top weight, each on
 * its own step page. WizardFrame drives the steps through the overrides. enter_step focuses the
 * step's first box and plays its sound, and step_accepted runs the model's check for that step.
 * finish inserts a Race entry after the meeting and re-sorts that meeting's races. Pressing Enter
 * in a step's box, or completing the weight fields, acts as Next.
 */
#include "ui/wizards/add_race_wizard.h"

#include "model/entry_checks.h"
#include "model/entry_list.h"
#include "model/text.h"
#include "qt_text/latin1.h"
#include "ui/common/field_box.h"
#include "ui/common/full_list.h"
#include "ui/common/race_time_rule.h"
#include "ui/common/weight_fields.h"
#include "ui/wizards/wizard_layout.h"

#include <QLabel>

namespace gallopex::ui {

using namespace wizard_layout;

namespace {

// The top-weight step. enter_step and help_topic pick it out, and finish falls back to it when the
// list is full.
constexpr int LAST_STEP = 3;
constexpr int NEWSPAPER_HELP_TOPIC = 15;

} // namespace

AddRaceWizard::AddRaceWizard(Model& model, Platform& platform, EntriesView& entries,
                             int16_t insertpos, const std::string& meetname, QWidget* parent)
    : WizardFrame(model, platform,
                  {"addrace", QStringLiteral("Add New Race"),
                   QStringLiteral("This wizard will add a new race to the meeting..."),
                   QStringLiteral("Add New Race (Step %1 of 3)"), LAST_STEP},
                  parent),
      entries_(entries), insertpos_(insertpos), meetname_(meetname) {
    set_meetname(to_qt(meetname_));

    QWidget* step1 = add_step(
        1, QStringLiteral("Please enter the race time of this new race (e.g. 2:30) and click "
                          "\"Next\":"));
    // The box holds at most RACE_TIME_LENGTH characters.
    racetime_ = add_box(step1, "racetime", QRect(BOX_X, ROW1_Y, 60, BOX_HEIGHT),
                        static_cast<int>(RACE_TIME_LENGTH));
    add_title(step1, QStringLiteral("Race Time:"), ROW1_Y)->setBuddy(racetime_);
    follow_race_time_rule(racetime_, RaceTimeCaret::AlwaysToTheEnd);
    connect(racetime_, &FieldBox::enter_pressed, this, &AddRaceWizard::next);

    QWidget* step2 = add_step(
        2,
        QStringLiteral("Enter the number of runners declared in this race, and click \"Next\":"));
    tot_runners_ = add_box(step2, "tot_runners", QRect(BOX_X, ROW1_Y, 32, BOX_HEIGHT), 2);
    add_title(step2, QStringLiteral("N&o of Runners:"), ROW1_Y)->setBuddy(tot_runners_);
    connect(tot_runners_, &FieldBox::enter_pressed, this, &AddRaceWizard::next);

    QWidget* step3 = add_step(
        3,
        QStringLiteral("Lastly, please enter the top weight in this race, and click \"Finish\":"));
    QLabel* title = add_title(step3, QStringLiteral("Top Weight:"), ROW1_Y);
    // The WeightFields holds stone and pound boxes at the first two rects, with the third rect
    // around the title. Its stones box is the buddy of the title label.
    weights_ = new WeightFields(
        step3, {QRect(BOX_X, ROW1_Y, 28, BOX_HEIGHT), QRect(BOX_X + 48, ROW1_Y, 32, BOX_HEIGHT),
                QRect(TITLE_X - 2, ROW1_Y - 2, CONTENT_WIDTH - TITLE_X + 2, BOX_HEIGHT + 4),
                QStringLiteral("Top Weight:")});
    title->setBuddy(weights_->stones());
    connect(weights_, &WeightFields::done, this, &AddRaceWizard::next);

    add_buttons();
    show_step();
}

WeightUnits AddRaceWizard::weight_units() const {
    return weights_->units();
}

// --- Steps ------------------------------------------------------------------------------

void AddRaceWizard::enter_step(int step) {
    // Step 1 is the default: any step other than 2 and LAST_STEP gets the race-time box and the
    // racetime sound.
    FieldBox* first = racetime_;
    const char* sound = "racetime";
    if (step == 2) {
        first = tot_runners_;
        sound = "runners";
    } else if (step == LAST_STEP) {
        // Units are read from the settings each time step 3 is entered, so a change of options
        // between visits takes effect.
        weights_->set_units(gallopex::weight_units(model_.settings));
        first = weights_->first_box();
        sound = "topweight";
    }
    first->select_and_focus();
    play_step_sound(sound);
}

int AddRaceWizard::help_topic(int step) const {
    // Only the top-weight step has a help topic; every other step returns 0.
    return step == LAST_STEP ? NEWSPAPER_HELP_TOPIC : 0;
}

FieldBox* AddRaceWizard::box_for(EntryBox box) const {
    switch (box) {
    case EntryBox::RaceTime:
        return racetime_;
    case EntryBox::Runners:
        return tot_runners_;
    default:
        // Any other EntryBox is mapped to a box by the WeightFields.
        return weights_->box(box);
    }
}

bool AddRaceWizard::step_accepted(int step) {
    switch (step) {
    case 1:
        return passes(check_race_time(from_qt(racetime_->text())));
    case 2:
        return passes(check_runners(from_qt(tot_runners_->text())));
    default:
        // Every step other than 1 and 2 runs the top-weight check.
        return check_top_weight();
    }
}

bool AddRaceWizard::check_top_weight() {
    const WeightEntry entry =
        check_weight(WeightKind::TopWeight, weights_->units(), weights_->texts());
    if (!passes(entry.check))
        return false;
    weights_->show_texts(entry.shown); // 9 st 14 lb shows as 10 st 0 lb
    return true;
}

// --- Finish -----------------------------------------------------------------------------

void AddRaceWizard::finish() {
    if (refuse_if_list_full(model_, platform_)) {
        // Returning while position_ stays at LAST_STEP leaves the wizard open at the top-weight
        // step.
        position_ = LAST_STEP; // nothing is added; the typed values stay
        return;
    }
    // The new entry is given the top weight in pounds and today's date as creation text.
    const double top_weight = weights_->pounds();
    const std::string date = datecreate_text(platform_.today());
    // The checks keep the runners to 2..20.
    const int16_t runners = to_int16(value_of(from_qt(tot_runners_->text()))).value_or(0);

    // Inserts a Race entry at insertpos_ carrying the meeting name, date, race time, runner count
    // and top weight.
    menu_insertitem(model_, entries_, insertpos_, EntryKind::Race, meetname_, date,
                    from_qt(racetime_->text()), runners, top_weight);
    // The meeting's races run up to the next meeting, or to the end of the list.
    const auto first = static_cast<int16_t>(insertpos_ + 1);
    // Sorts from insertpos_ + 1 to insertpos_ plus the meeting's race count. For example,
    // insertpos 5 with 3 races sorts entries 6 to 8.
    menu_sortitems(model_, entries_, first,
                   static_cast<int16_t>(insertpos_ + races_of_meeting(model_, insertpos_)), 1);

    // race_added is emitted before end_wizard closes the wizard.
    emit race_added();
    end_wizard();
}

} // namespace gallopex::ui

#include "moc_add_race_wizard.cpp"
