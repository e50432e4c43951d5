/*
 * Builds the modal options dialog: a picture strip on the left, and on the right three group boxes
 * of radio buttons, check boxes and a course-file box, above the Help, Save and Cancel buttons.
 * The constructor builds each part, wires the signals, and then fills the controls from
 * model_.settings. update_enabling keeps the dependent controls in step with the radio buttons.
 * Only save() writes anything: it builds a Settings from the controls, stores it with
 * save_options, reloads model_.settings and model_.state from the file, emits saved and accepts.
 * Cancel rejects without touching the model.
 */
#include "ui/support/options_window.h"

#include "qt_text/latin1.h"
#include "storage/course_names.h"
#include "storage/options_file.h"
#include "storage/regular_file.h"
#include "ui/common/caption_frame.h"
#include "ui/common/named.h"
#include "ui/common/pictures.h"
#include "ui/common/storable_text.h"
#include "ui/common/window_placement.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace gallopex::ui {

namespace {

// Size of the strip picture. The body is never made smaller than STRIP_WIDTH + 380 wide or
// STRIP_HEIGHT tall.
constexpr int STRIP_WIDTH = 100;
constexpr int STRIP_HEIGHT = 330;

// Help topic of this window.
constexpr int OPTIONS_HELP_TOPIC = 10;

} // namespace

OptionsWindow::OptionsWindow(Model& model, Platform& platform, QWidget* parent)
    : QDialog(parent), model_(model), platform_(platform) {
    setObjectName(QStringLiteral("options"));
    setWindowTitle(QStringLiteral("Gallopex Options"));
    // A close button alone in the title bar: no minimise or maximise.
    QWidget* body = frame_with_caption(*this, true);
    setModal(true);

    auto* controls = new QVBoxLayout;
    controls->setContentsMargins(12, 6, 12, 10);
    controls->setSpacing(4);
    controls->addWidget(make_weight_frame());
    controls->addWidget(make_multimedia_frame());
    controls->addWidget(make_course_frame());
    controls->addStretch(1);
    controls->addLayout(make_buttons());

    auto* layout = new QHBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(make_strip());
    layout->addLayout(controls, 1);

    // Wiring is done before show_settings, so its setChecked calls also reach update_enabling
    // through the toggled signals.
    connect_controls();
    show_settings(model_.settings);

    // The layout's preferred size is raised to at least 480 by 330 and then fixed, so the dialog
    // cannot be resized.
    QSize size = body->sizeHint();
    size.setWidth(qMax(size.width(), STRIP_WIDTH + 380));
    size.setHeight(qMax(size.height(), STRIP_HEIGHT));
    body->setFixedSize(size);
}

// The strip runs the full height of the window: should the controls need more room than
// the picture has (large fonts), its bottom colour carries on below it.
QLabel* OptionsWindow::make_strip() {
    auto* strip = named(new QLabel, "options_strip");
    const QPixmap strip_picture =
        picture(QStringLiteral("options_strip"), QSize(STRIP_WIDTH, STRIP_HEIGHT));
    strip->setPixmap(strip_picture);
    strip->setFixedWidth(STRIP_WIDTH);
    strip->setMinimumHeight(STRIP_HEIGHT);
    strip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QImage strip_image = strip_picture.toImage();
    // Samples the bottom-centre pixel of the picture. Only a fully opaque colour fills the strip's
    // background beneath the picture; for any other colour the label keeps its normal background.
    const QColor strip_bottom =
        strip_image.pixelColor(strip_image.width() / 2, strip_image.height() - 1);
    if (strip_bottom.alpha() == 255) {
        QPalette strip_colours = strip->palette();
        strip_colours.setColor(QPalette::Window, strip_bottom);
        strip->setPalette(strip_colours);
        strip->setAutoFillBackground(true);
    }
    return strip;
}

QGroupBox* OptionsWindow::make_weight_frame() {
    auto* weight = named(new QGroupBox(QStringLiteral(" Weight Measurement ")), "weight_frame");
    // The metricset_ index equals the stored metricset value: index 0 is Imperial and index 1 is
    // Metric. meetdata_ follows the same rule.
    metricset_[0] =
        named(new QRadioButton(QStringLiteral("Imperial (Stones \"st\" and Pounds \"lb\")")),
              "metricset0");
    poundsonly_ =
        named(new QCheckBox(QStringLiteral("Use Pounds Only (US Residents)")), "poundsonly");
    metricset_[1] =
        named(new QRadioButton(QStringLiteral("Metric (Kilograms \"kg\")")), "metricset1");
    auto* weight_layout = new QGridLayout(weight);
    weight_layout->setVerticalSpacing(4);
    weight_layout->addWidget(metricset_[0], 0, 0, 1, 2);
    // Column 0 acts as an indent at least 20 pixels wide. Both radio buttons span both columns,
    // while Pounds Only sits in column 1 beneath Imperial.
    weight_layout->setColumnMinimumWidth(0, 20);
    weight_layout->addWidget(poundsonly_, 1, 1);
    weight_layout->addWidget(metricset_[1], 2, 0, 1, 2);
    return weight;
}

QGroupBox* OptionsWindow::make_multimedia_frame() {
    auto* multimedia = named(new QGroupBox(QStringLiteral(" Multimedia ")), "multimedia_frame");
    soundon_ = named(new QCheckBox(QStringLiteral("Commentary On")), "soundon");
    auto* multimedia_layout = new QVBoxLayout(multimedia);
    multimedia_layout->addWidget(soundon_);
    return multimedia;
}

QGroupBox* OptionsWindow::make_course_frame() {
    auto* courses = named(new QGroupBox(QStringLiteral(" Course Name Database ")), "course_frame");
    meetdata_[0] =
        named(new QRadioButton(QStringLiteral("Use Default (UK Meetings)")), "meetdata0");
    meetdata_[1] = named(new QRadioButton(QStringLiteral("Use:")), "meetdata1");
    datafilename_ = named(new QLineEdit, "datafilename");
    // The path is one line of the options file.
    keep_text_storable(datafilename_, TextCharacters::FilePath);
    browsebut_ = named(new QPushButton(QStringLiteral("...")), "browsebut");
    browsebut_->setFixedWidth(32);
    browsebut_->setToolTip(QStringLiteral("Choose the course name file"));
    editbut_ = named(new QPushButton(QStringLiteral("Edit Database")), "editbut");
    editbut_->setToolTip(QStringLiteral("Open the course name file in a text editor"));
    auto* course_layout = new QGridLayout(courses);
    course_layout->setVerticalSpacing(4);
    // The first radio button spans all three columns. The second row holds Use:, the path box
    // (which takes any spare width through its column stretch) and the browse button. Edit
    // Database sits right-aligned under the last two columns.
    course_layout->addWidget(meetdata_[0], 0, 0, 1, 3);
    course_layout->addWidget(meetdata_[1], 1, 0);
    course_layout->addWidget(datafilename_, 1, 1);
    course_layout->addWidget(browsebut_, 1, 2);
    course_layout->addWidget(editbut_, 2, 1, 1, 2, Qt::AlignRight);
    course_layout->setColumnStretch(1, 1);
    return courses;
}

QHBoxLayout* OptionsWindow::make_buttons() {
    savebut_ = named(new QPushButton(QStringLiteral("Save")), "savebut");
    cancelbut_ = named(new QPushButton(QStringLiteral("Cancel")), "cancelbut");
    helpbut_ = named(new QPushButton(QStringLiteral("Help")), "helpbut");
    savebut_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(helpbut_);
    buttons->addStretch(1);
    buttons->addWidget(savebut_);
    buttons->addWidget(cancelbut_);
    return buttons;
}

void OptionsWindow::connect_controls() {
    // When the choice changes, both buttons of the pair toggle, so update_enabling runs twice. It
    // reads only the current checks, so both runs give the same result.
    connect(metricset_[0], &QRadioButton::toggled, this, &OptionsWindow::update_enabling);
    connect(metricset_[1], &QRadioButton::toggled, this, &OptionsWindow::update_enabling);
    connect(meetdata_[0], &QRadioButton::toggled, this, &OptionsWindow::update_enabling);
    connect(meetdata_[1], &QRadioButton::toggled, this, &OptionsWindow::update_enabling);
    connect(browsebut_, &QPushButton::clicked, this, &OptionsWindow::choose_course_file);
    connect(editbut_, &QPushButton::clicked, this, &OptionsWindow::edit_course_file);
    connect(savebut_, &QPushButton::clicked, this, &OptionsWindow::save);
    connect(cancelbut_, &QPushButton::clicked, this, &QDialog::reject);
    connect(helpbut_, &QPushButton::clicked, this,
            [this] { platform_.show_help_topic(OPTIONS_HELP_TOPIC); });
}

void OptionsWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centre_on_screen(this);
}

void OptionsWindow::show_settings(const Settings& settings) {
    // Values other than the ones the window knows leave its design state: Imperial, boxes
    // unticked, the built-in course list.
    metricset_[settings.metricset == 1 ? 1 : 0]->setChecked(true);
    // Only the stored value 1 ticks a box. Any other value, such as 0 or 2, leaves it unticked.
    poundsonly_->setChecked(settings.poundsonly == 1);
    soundon_->setChecked(settings.soundon == 1);
    meetdata_[settings.meetdata == 1 ? 1 : 0]->setChecked(true);
    // The path goes through show_course_file so that its exact bytes are remembered for
    // course_file().
    show_course_file(settings.datafilename);
    update_enabling();
}

void OptionsWindow::update_enabling() {
    // The pounds-only tick stays as it is while Metric is chosen; Save writes it either way.
    poundsonly_->setEnabled(metricset_[0]->isChecked());
    // The path box and its two buttons are usable only while Use: is chosen. Their contents are
    // kept while they are disabled.
    const bool own_file = meetdata_[1]->isChecked();
    datafilename_->setEnabled(own_file);
    browsebut_->setEnabled(own_file);
    editbut_->setEnabled(own_file);
}

void OptionsWindow::choose_course_file() {
    FileDialogRequest request;
    request.title = "Open Course Name Database...";
    // The filter pairs a description with a pattern, and each part is separated by a bar.
    request.filter = "Text Document (*.txt)|*.txt|All Files|*.*";
    request.default_extension = ".txt";
    request.hide_read_only = true;
    // The dialog opens in the Courses folder under the program folder, with a *.txt pattern as the
    // starting name.
    request.initial_name = platform_.program_folder() + "/Courses/*.txt";
    const FileDialogResult result = platform_.open_file_dialog(request);
    // Cancel, or a dialog that failed, changes nothing and says nothing.
    if (result.outcome == DialogOutcome::Accepted)
        show_course_file(result.path);
}

void OptionsWindow::show_course_file(const std::string& path) {
    datafilename_bytes_ = path;
    // datafilename_bytes_ keeps the path unchanged, while the box shows it as converted by
    // path_to_qt.
    datafilename_->setText(path_to_qt(path));
}

std::string OptionsWindow::course_file() const {
    // If the box text still equals the conversion of the stored bytes, the user has not edited it,
    // so the stored bytes are returned as they were. Otherwise the typed text is converted with
    // path_from_qt.
    if (datafilename_->text() == path_to_qt(datafilename_bytes_))
        return datafilename_bytes_;
    return path_from_qt(datafilename_->text());
}

void OptionsWindow::edit_course_file() {
    const std::string path = course_file();
    std::optional<std::string> failure;
    // The file check runs first. Its error description, or failing that the editor's failure text,
    // is reported in a single message from course_file_edit_message. When the editor starts,
    // nothing is shown.
    if (const std::optional<FileError> error = check_regular_file(path))
        failure = error->description;
    else
        failure = platform_.start_text_editor(path);
    if (failure)
        platform_.show_message(course_file_edit_message(path, *failure));
}

void OptionsWindow::save() {
    Settings chosen;
    // Every field of `chosen` is set from a control, and each flag is written as exactly 1 or 0.
    chosen.metricset = metricset_[1]->isChecked() ? 1 : 0;
    chosen.soundon = soundon_->isChecked() ? 1 : 0;
    chosen.meetdata = meetdata_[1]->isChecked() ? 1 : 0;
    chosen.datafilename = course_file();
    chosen.poundsonly = poundsonly_->isChecked() ? 1 : 0;

    const std::string path = platform_.options_file_path();
    // save_options receives the settings in memory as well as the chosen ones. If it reports a
    // failure, the reload, the saved signal and accept are all skipped.
    if (const std::optional<Message> failure = save_options(path, chosen, model_.settings)) {
        platform_.show_message(*failure); // the window stays open
        return;
    }
    // The settings in use are the ones the file gives back.
    if (const std::optional<Message> problem = load_options(path, model_.settings, model_.state))
        platform_.show_message(*problem);
    emit saved();
    accept();
}

} // namespace gallopex::ui

#include "moc_options_window.cpp"
