#include "ui/common/plain_text.h"

#include <QTextDocument>

namespace gallopex::ui {

QLabel* plain_label(const QString& text, QWidget* parent, const QFont& font) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setText(text);
    label->adjustSize();
    return label;
}

namespace {

QString plain_tooltip(const QString& text) {
    // Tool tips have no plain-text switch: a text that would be taken for markup goes in
    // as markup that shows it literally.
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

} // namespace

void set_plain_tooltip(QWidget* widget, const QString& text) {
    widget->setToolTip(plain_tooltip(text));
}

} // namespace gallopex::ui
