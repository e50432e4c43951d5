/*
 * Builds the first-run welcome dialog with absolute geometry. A white body holds a boxed panel in
 * tooltip colours, with a logo at the top right, a heading and four word-wrapped paragraphs. Below
 * the panel, an OK ClickLabel in the same colours accepts the dialog. The panel's height comes
 * from the wrapped heights of the paragraphs, and the body's height comes from the panel. Key
 * presses are swallowed, and each show centres the dialog.
 */
#include "ui/support/welcome_window.h"

#include "ui/common/caption_frame.h"
#include "ui/common/pictures.h"
#include "ui/common/window_placement.h"
#include "ui/support/click_label.h"

#include <QKeyEvent>
#include <QLabel>

namespace gallopex::ui {

namespace {

constexpr int WELCOME_WIDTH = 500;
constexpr int MARGIN = 10;  // between the window's edge and the panel
constexpr int PADDING = 16; // inside the panel
constexpr int LOGO_SIZE = 96;
constexpr int GAP = 10; // between paragraphs

// The paragraphs become Label2 to Label5 in order. The loop makes the one numbered 5, the last of
// these four, bold.
const char* const PARAGRAPHS[] = {
    "Thank you for choosing \"Gallopex\" as your horse race betting analyser.",
    "This is the first time you have run \"Gallopex\", so tutorial mode has been activated to "
    "take you through the first steps of creating a meeting for analysis.",
    "Step-by-Step wizards will guide you from here, but if you get stuck, there's a full help "
    "guide one mouse-click away!",
    "The default settings for this program are for UK residents. This means that all weights "
    "are Imperial and the meetings are all UK based. To change this in any way, go to "
    "\"File -> Options\" in the main window.",
};

// Makes a plain-text, word-wrapping 10-point label. `number` is used only in its object name. The
// caller sets its geometry, taking the height from heightForWidth.
QLabel* paragraph(const char* text, int number, bool bold, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QStringLiteral("Label%1").arg(number));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font = label->font();
    font.setPointSizeF(10);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

} // namespace

WelcomeWindow::WelcomeWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("welcome"));
    setWindowTitle(QStringLiteral("Welcome to Gallopex"));
    // No title-bar buttons: OK closes it.
    QWidget* body = frame_with_caption(*this, false);
    setModal(true);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    // The tooltip colours are read after the palette change, which replaced only the Window
    // colour.
    const QColor tip_background = palette().color(QPalette::ToolTipBase);
    const QColor tip_text = palette().color(QPalette::ToolTipText);

    auto* panel = new QLabel(body);
    panel->setObjectName(QStringLiteral("panel"));
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    QPalette panel_colours = panel->palette();
    panel_colours.setColor(QPalette::Window, tip_background);
    panel_colours.setColor(QPalette::WindowText, tip_text);
    panel->setPalette(panel_colours);

    // The panel is 500 - 2 * 10 = 480 pixels wide, leaving 480 - 2 * 16 = 448 pixels for text.
    const int panel_width = WELCOME_WIDTH - 2 * MARGIN;
    const int text_width = panel_width - 2 * PADDING;

    auto* logo = new QLabel(panel);
    logo->setObjectName(QStringLiteral("logo"));
    logo->setPixmap(picture(QStringLiteral("logo"), QSize(LOGO_SIZE, LOGO_SIZE)));
    // Inside the panel, the logo sits at x = 480 - 16 - 96 = 368 and y = 16.
    logo->setGeometry(panel_width - PADDING - LOGO_SIZE, PADDING, LOGO_SIZE, LOGO_SIZE);

    auto* heading = new QLabel(QStringLiteral("Welcome..."), panel);
    heading->setObjectName(QStringLiteral("Label1"));
    QFont heading_font(QStringLiteral("Arial"));
    heading_font.setPointSizeF(20.25);
    heading->setFont(heading_font);
    // adjustSize gives the heading its natural height, and that height decides where the first
    // paragraph starts.
    heading->adjustSize();
    heading->move(PADDING, PADDING);

    // Paragraphs run down the panel; beside the logo they keep clear of it.
    int y = PADDING + heading->height() + GAP;
    const int logo_bottom = PADDING + LOGO_SIZE + GAP;
    int number = 2;
    for (const char* text : PARAGRAPHS) {
        const bool last = number == 5;
        QLabel* label = paragraph(text, number++, last, panel);
        // Only a paragraph whose top lies above logo_bottom, which is 16 + 96 + 10 = 122, is
        // narrowed to 448 - 96 - 10 = 342 pixels. The whole paragraph then wraps at that width,
        // even below the logo.
        const int width = y < logo_bottom ? text_width - LOGO_SIZE - GAP : text_width;
        const int height = label->heightForWidth(width);
        label->setGeometry(PADDING, y, width, height);
        y += height + GAP;
    }
    // The gap after the last paragraph is dropped and the padding added. The panel is never
    // shorter than logo_bottom + 16 = 138, so the logo always keeps its padding underneath.
    const int panel_height = qMax(y - GAP + PADDING, logo_bottom + PADDING);
    panel->setGeometry(MARGIN, MARGIN, panel_width, panel_height);

    auto* ok = new ClickLabel(QStringLiteral("OK"), body);
    ok->setObjectName(QStringLiteral("Label7"));
    QFont ok_font(QStringLiteral("Arial"));
    ok_font.setPointSizeF(18);
    ok->setFont(ok_font);
    ok->setAlignment(Qt::AlignCenter);
    ok->setFrameShape(QFrame::Box);
    ok->setAutoFillBackground(true);
    // OK reuses the panel's tooltip colours.
    ok->setPalette(panel_colours);
    const int ok_top = MARGIN + panel_height + MARGIN;
    ok->setGeometry(MARGIN, ok_top, panel_width, 44);
    connect(ok, &ClickLabel::clicked, this, &QDialog::accept);

    // Body height is the 10 margin, the panel, another 10, the 44-pixel OK label and a final 10.
    body->setFixedSize(WELCOME_WIDTH, ok_top + 44 + MARGIN);
}

void WelcomeWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centre_on_screen(this);
}

void WelcomeWindow::keyPressEvent(QKeyEvent* event) {
    // Every key is accepted without being passed on to QDialog, so Escape does not reject the
    // dialog.
    event->accept();
}

} // namespace gallopex::ui

#include "moc_welcome_window.cpp"
