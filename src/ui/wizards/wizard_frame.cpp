/*
 * Builds the window both wizards share and runs the move between their steps. The constructor lays
 * out the picture strip, title, introduction, meeting line and rule. A wizard then adds each step
 * panel with add_step and the button row with add_buttons. show_step shows the panel of position_
 * and hands the step to enter_step. next asks step_accepted before moving on, and one move past
 * the last step leads show_step to call finish. Every way of ending, whether by button, Escape or
 * a system close, passes through say_closed, whose closed_ flag lets `closed` be emitted at most
 * once.
 */
#include "ui/wizards/wizard_frame.h"

#include "model/text.h"
#include "ui/common/caption_frame.h"
#include "ui/common/colours.h"
#include "ui/common/field_box.h"
#include "ui/common/named.h"
#include "ui/common/pictures.h"
#include "ui/common/plain_text.h"
#include "ui/common/rule.h"
#include "ui/common/ui_fonts.h"
#include "ui/common/window_placement.h"
#include "ui/wizards/wizard_layout.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace gallopex::ui {

using namespace wizard_layout;

namespace {

// Caption of the message box that passes shows for a refused check.
const char* const WIZARD_ERROR = "Wizard Error";

} // namespace

// steppic_ gets steps + 1 entries so that a step number indexes it directly; entry 0 stays nullptr
// and is never read.
WizardFrame::WizardFrame(Model& model, Platform& platform, const Texts& texts, QWidget* parent)
    : QDialog(parent), model_(model), platform_(platform), steps_(texts.steps),
      caption_(texts.caption), steppic_(static_cast<size_t>(texts.steps) + 1, nullptr) {
    setObjectName(QString::fromLatin1(texts.object_name));
    // Qt deletes the window object once it has closed, so the opener must drop its pointer when
    // `closed` arrives.
    setAttribute(Qt::WA_DeleteOnClose);
    // Non-modal, so the opening window stays usable while the wizard is open.
    setModal(false);
    // The title bar shows no minimise, maximise or close button: Cancel ends the wizard.
    body_ = frame_with_caption(*this, false);
    // caption_ carries %1 for the step number; the wizard opens on step 1.
    setWindowTitle(caption_.arg(1));

    auto* strip = named(new QLabel(body_), "jockeypic");
    strip->setGeometry(0, 0, STRIP_WIDTH, STRIP_HEIGHT);
    strip->setPixmap(picture(QStringLiteral("jockeypic"), QSize(STRIP_WIDTH, STRIP_HEIGHT)));
    named(plain_label(texts.title, body_, sans_font(19, true)), "Label1")->move(CONTENT_X, 12);
    QLabel* intro = named(plain_label(texts.introduction, body_, sans_font(12, false)), "Label2");
    intro->setWordWrap(true);
    intro->setGeometry(CONTENT_X, 40, CONTENT_WIDTH, 32);
    meetname_ = named(plain_label(QString(), body_, sans_font(13, true)), "meetname");
    meetname_->setGeometry(CONTENT_X, 76, CONTENT_WIDTH, 18);
    set_text_colour(meetname_, HEADING_GREEN);
    // The meeting line starts as NO_NAME until the wizard passes a name to set_meetname.
    set_meetname(QString::fromLatin1(NO_NAME));
    horizontal_rule(body_, QRect(CONTENT_X, 97, CONTENT_WIDTH, 3));
}

// --- Building ---------------------------------------------------------------------------

QWidget* WizardFrame::add_step(int step, const QString& instruction) {
    // The panel is created hidden; show_step later reads entries 1..steps_ of steppic_, so every
    // step must be added before the first show_step.
    auto* panel = new QWidget(body_);
    panel->setObjectName(QStringLiteral("steppic%1").arg(step));
    panel->setGeometry(CONTENT_X, STEP_Y, CONTENT_WIDTH, STEP_HEIGHT);
    QLabel* text = plain_label(instruction, panel, sans_font(12, false));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setGeometry(0, 0, CONTENT_WIDTH, 36);
    QLabel* number =
        plain_label(QStringLiteral("Step %1 - ").arg(step), panel, sans_font(13, true));
    number->move(0, ROW1_Y + 2);
    set_text_colour(number, HEADING_GREEN);
    panel->hide();
    // The step number is used as the index unchecked, so it must lie in 1..steps.
    steppic_[static_cast<size_t>(step)] = panel;
    return panel;
}

QLabel* WizardFrame::add_title(QWidget* step, const QString& text, int row_y) {
    QLabel* title = plain_label(text, step, sans_font(12, true));
    title->move(TITLE_X, row_y + 3);
    return title;
}

// A max_length of 0 or less leaves the box's own length limit in place.
FieldBox* WizardFrame::add_box(QWidget* step, const char* name, QRect where, int max_length) {
    auto* box = named(new FieldBox(step), name);
    box->setFont(sans_font(12, false));
    box->setGeometry(where);
    if (max_length > 0)
        box->setMaxLength(max_length);
    return box;
}

void WizardFrame::add_buttons() {
    horizontal_rule(body_, QRect(CONTENT_X, BUTTONS_Y - 12, CONTENT_WIDTH, 3));
    // Every button is built without auto-default so that Enter in a box presses nothing; only Next
    // is given auto-default afterwards.
    auto make = [this](const QString& text, const char* name, int x, int width) {
        auto* button = named(new QPushButton(text, body_), name);
        button->setFont(sans_font(12, false));
        button->setGeometry(x, BUTTONS_Y, width, BUTTON_HEIGHT);
        button->setAutoDefault(false);
        return button;
    };
    // Worked layout: CONTENT_X is 126, so right is 518; Cancel spans 434..518, Next 336..420 and
    // Back 248..332, each BUTTON_WIDTH 84 wide.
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

    connect(backbut_, &QPushButton::clicked, this, &WizardFrame::back);
    connect(nextbut_, &QPushButton::clicked, this, &WizardFrame::next);
    connect(cancelbut_, &QPushButton::clicked, this, &WizardFrame::cancel);
    // A help topic of 0 shows no pop-up; show_step also disables the button on such a step.
    connect(ctxthelpbut_, &QPushButton::clicked, this, [this] {
        if (const int topic = help_topic(position_))
            platform_.show_help_popup(topic);
    });
    // Fixes the body at WINDOW_WIDTH (126 + 392 + 14 = 532) by the strip's height of 300.
    body_->setFixedSize(WINDOW_WIDTH, STRIP_HEIGHT);
}

void WizardFrame::set_meetname(const QString& name) {
    // A long name is shortened to the window's width; the whole name is its tool tip.
    const QString shown = meetname_->fontMetrics().elidedText(name, Qt::ElideRight, CONTENT_WIDTH);
    meetname_->setText(shown);
    // The tool tip is cleared when the whole name fits, so it only appears for an elided name.
    set_plain_tooltip(meetname_, shown == name ? QString() : name);
}

// --- Moving between the steps -----------------------------------------------------------

void WizardFrame::show_step() {
    // position_ reaches steps_ + 1 only when next accepts the last step; the wizard's finish then
    // takes over and no panel is shown.
    if (position_ > steps_) {
        finish();
        return;
    }
    backbut_->setEnabled(position_ > 1);
    nextbut_->setText(position_ < steps_ ? QStringLiteral("Next ->") : QStringLiteral("Finish"));
    setWindowTitle(caption_.arg(position_));
    // All panels are hidden before the current one is shown, and enter_step runs last so it can
    // give focus to a box on the now visible panel.
    for (int step = 1; step <= steps_; ++step)
        steppic_[static_cast<size_t>(step)]->hide();
    steppic_[static_cast<size_t>(position_)]->show();
    ctxthelpbut_->setEnabled(help_topic(position_) != 0);
    enter_step(position_);
}

void WizardFrame::next() {
    // Past the last step no check runs, and a further next calls finish again through show_step.
    if (position_ <= steps_ && !step_accepted(position_))
        return;
    ++position_;
    show_step();
}

void WizardFrame::back() {
    // Back on step 1 does nothing, matching the Back button disabled there.
    if (position_ <= 1)
        return;
    // leaving_back is called while position_ still names the step being left.
    leaving_back(position_);
    --position_;
    show_step();
}

void WizardFrame::cancel() {
    end_wizard();
}

// Escape and any other reject end the wizard like Cancel, storing nothing.
void WizardFrame::reject() {
    cancel();
}

// An accepted check returns at once; check.message is read only for a refusal.
bool WizardFrame::passes(const EntryCheck& check) {
    if (check.accepted())
        return true;
    platform_.show_message(
        {MessageIcon::Exclamation, WIZARD_ERROR, *check.message, MessageButtons::Ok});
    // box_for maps the check's EntryBox to the wizard's own box; select puts the whole text up for
    // retyping.
    FieldBox* box = box_for(check.focus);
    if (check.select)
        box->select_and_focus();
    else
        box->setFocus(Qt::OtherFocusReason);
    return false;
}

void WizardFrame::play_step_sound(const char* name) {
    // Sound plays only when soundon is exactly 1.
    if (model_.settings.soundon != 1)
        return;
    // The clip path is the data folder, "/sound/", the name, the variant number and ".wav".
    platform_.play_sound(platform_.data_folder() + "/sound/" + name +
                         num_text(platform_.random_variant()) + ".wav");
}

// --- Ending -----------------------------------------------------------------------------

void WizardFrame::say_closed() {
    // end_wizard emits here and then calls close(), which reaches closeEvent and this method
    // again; the flag keeps that second call silent.
    if (closed_)
        return;
    closed_ = true;
    emit closed();
}

void WizardFrame::end_wizard() {
    say_closed();
    close();
}

void WizardFrame::closeEvent(QCloseEvent* event) {
    // Closed by the system rather than a button: as Cancel. Not QDialog's own handling,
    // which would reject once more.
    say_closed();
    // The close is accepted without QDialog's handling, so reject and cancel are not reached a
    // second time.
    event->accept();
}

void WizardFrame::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A show event from the window system, such as a restore, leaves the position where it was;
    // only the application's own show centres and activates the window.
    if (event->spontaneous())
        return;
    centre_on_screen(this);
    // The user types on in the wizard at once: it takes the keyboard.
    raise();
    activateWindow();
}

} // namespace gallopex::ui

#include "moc_wizard_frame.cpp"
