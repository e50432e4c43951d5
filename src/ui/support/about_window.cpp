/*
 * Builds the modal about dialog by hand with absolute geometry, not layouts. A 420 by 262 body
 * from frame_with_caption holds two pictures, the credit text, the version line, a clickable
 * web-address label and a default Close button that accepts the dialog. Clicking the address label
 * asks the Platform to open WEB_ADDRESS. Each time the dialog is shown it is centred on the
 * screen.
 */
#include "ui/support/about_window.h"

#include "ui/common/caption_frame.h"
#include "ui/common/pictures.h"
#include "ui/common/window_placement.h"
#include "ui/support/click_label.h"
#include "version/version.h"

#include <QLabel>
#include <QPushButton>

namespace gallopex::ui {

namespace {

// Size of the fixed body. The text column's width and the Close button's position are worked out
// from these two values, so changing them moves those controls as well.
constexpr int ABOUT_WIDTH = 420;
constexpr int ABOUT_HEIGHT = 262;

// Makes a fixed-size label showing the named picture at `size`, and gives it that name as its
// object name. The caller places it with move().
QLabel* picture_label(const char* name, QSize size, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setPixmap(picture(QString::fromLatin1(name), size));
    label->setFixedSize(size);
    return label;
}

} // namespace

AboutWindow::AboutWindow(Platform& platform, QWidget* parent)
    : QDialog(parent), platform_(platform) {
    setObjectName(QStringLiteral("aboutfrm"));
    setWindowTitle(QStringLiteral("About Gallopex"));
    // No title-bar buttons: Close closes it.
    QWidget* body = frame_with_caption(*this, false);
    setModal(true);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);

    // The banner spans the full 420-pixel width across the top 70 pixels. The picture sits below
    // it at the left, from 16 to 126 across and from 86 to 196 down.
    picture_label("about_banner", QSize(420, 70), body)->move(0, 0);
    picture_label("about_picture", QSize(110, 110), body)->move(16, 86);

    // The credit line, in three centred rows.
    const int text_left = 140;
    // The text column starts right of the picture and keeps a 16-pixel right margin: 420 - 140 -
    // 16 gives 264 pixels.
    const int text_width = ABOUT_WIDTH - text_left - 16;
    auto* credits = new QLabel(body);
    credits->setObjectName(QStringLiteral("credits"));
    credits->setTextFormat(Qt::RichText);
    credits->setText(QStringLiteral("<div align=\"center\"><b style=\"font-size:13pt\">Gallopex</b>"
                                    "<br>Horse race betting analyser"
                                    "<br>(c) 2026 The Gallopex developers</div>"));
    credits->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Rich text inside a centred div. The label's box runs from 90 to 154 down, which is clear of
    // the version row at 160.
    credits->setGeometry(text_left, 90, text_width, 64);

    auto* version = new QLabel(QStringLiteral("Version ") + QLatin1String(program_version), body);
    version->setObjectName(QStringLiteral("version"));
    version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    version->setGeometry(text_left, 160, text_width, 20);

    auto* link = new ClickLabel(QString::fromLatin1(WEB_ADDRESS), body);
    link->setObjectName(QStringLiteral("weblink"));
    QFont link_font = font();
    link_font.setPointSizeF(8.25);
    link_font.setUnderline(true);
    link->setFont(link_font);
    QPalette link_colours = link->palette();
    link_colours.setColor(QPalette::WindowText, QColor(255, 128, 0));
    link->setPalette(link_colours);
    link->setAlignment(Qt::AlignCenter);
    link->setToolTip(QStringLiteral("Visit the Gallopex web page"));
    link->setGeometry(text_left, 186, text_width, 20);
    // The lambda reaches platform_ through `this`, and platform_ is a reference, so the Platform
    // object must outlive the dialog.
    connect(link, &ClickLabel::clicked, this, [this] { platform_.open_web_address(WEB_ADDRESS); });

    auto* close = new QPushButton(QStringLiteral("Close"), body);
    close->setObjectName(QStringLiteral("Command1"));
    close->setDefault(true);
    // Right and bottom margins are 16 and 14, so the 90 by 28 button sits at 420 - 16 - 90 = 314
    // across and 262 - 14 - 28 = 220 down.
    close->setGeometry(ABOUT_WIDTH - 16 - 90, ABOUT_HEIGHT - 14 - 28, 90, 28);
    // Close accepts the dialog, so exec() returns QDialog::Accepted.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // There is no layout to size the body, because every child is placed by absolute geometry; its
    // size is therefore fixed here.
    body->setFixedSize(ABOUT_WIDTH, ABOUT_HEIGHT);
}

void AboutWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centring runs after the base show event, each time the dialog is shown, rather than once in
    // the constructor.
    centre_on_screen(this);
}

} // namespace gallopex::ui

#include "moc_about_window.cpp"
