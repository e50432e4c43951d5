#include "ui/common/storable_text.h"

#include "model/text.h"

#include <QLineEdit>
#include <QToolTip>

namespace gallopex::ui {

namespace {

constexpr int HINT_MILLISECONDS = 5000;

// The plain form of the usual typographic marks, or nothing.
const char* plain_form(char32_t c) {
    switch (c) {
    case 0x2018: // left and right single quotes, low and reversed ones
    case 0x2019:
    case 0x201A:
    case 0x201B:
    case 0x2032: // prime
        return "'";
    case 0x201C: // double quotes
    case 0x201D:
    case 0x201E:
    case 0x201F:
    case 0x2033: // double prime
        return "\"";
    case 0x2010: // hyphen, non-breaking hyphen, figure dash, en and em dash, bar, minus
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2015:
    case 0x2212:
        return "-";
    case 0x2026:
        return "...";
    default:
        return nullptr;
    }
}

} // namespace

QString storable_text(const QString& text, TextCharacters characters, QString* refused) {
    QString kept;
    kept.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        if (is_control_character(c)) {
            kept += QLatin1Char(' ');
        } else if (characters == TextCharacters::FilePath || c <= 0xFF) {
            kept += QString::fromUcs4(&c, 1);
        } else if (const char* plain = plain_form(c)) {
            kept += QLatin1String(plain);
        } else if (refused) {
            const QString character = QString::fromUcs4(&c, 1);
            if (!refused->contains(character))
                *refused += character;
        }
    }
    return kept;
}

namespace {

// The hint a box shows when characters were left out.
QString refused_characters_hint(const QString& refused) {
    return QStringLiteral("Gallopex stores only Western European letters and signs: "
                          "\"%1\" cannot be stored, so it was left out.")
        .arg(refused);
}

} // namespace

StorableText::StorableText(TextCharacters characters, QLineEdit* box)
    : QValidator(box), characters_(characters), box_(box) {}

QValidator::State StorableText::validate(QString& input, int& pos) const {
    QString refused;
    const QString kept = storable_text(input, characters_, &refused);
    if (kept == input)
        return Acceptable;
    // The caret stays after what was typed before it.
    pos = int(storable_text(input.left(pos), characters_).size());
    input = kept;
    if (!refused.isEmpty() && box_->isVisible())
        QToolTip::showText(box_->mapToGlobal(QPoint(0, box_->height())),
                           refused_characters_hint(refused), box_, QRect(), HINT_MILLISECONDS);
    return Acceptable;
}

void keep_text_storable(QLineEdit* box, TextCharacters characters) {
    box->setValidator(new StorableText(characters, box));
}

} // namespace gallopex::ui
