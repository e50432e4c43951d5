// What a text box lets through to the model. The database and the options file store
// single-byte text one field per line, so a box whose text reaches them turns line breaks
// and other control characters into blanks (the file writer's and the import's rule:
// is_control_character in model/text.h), and takes only characters the file can hold:
// typographic quotes, dashes and the ellipsis become their plain forms, and anything else
// outside Latin-1 is left out with a hint beside the box. What the box shows is what is
// stored.
//
// The rules act on every change of the text, typed, pasted or dropped.
#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

namespace gallopex::ui {

enum class TextCharacters {
    Latin1,   // names, times and numbers: stored as single bytes
    FilePath, // a path keeps its own characters (the file system's bytes)
};

// `text` as a box with these rules takes it; the characters left out go to `refused`.
QString storable_text(const QString& text, TextCharacters characters, QString* refused = nullptr);

class StorableText : public QValidator {
public:
    StorableText(TextCharacters characters, QLineEdit* box);

    State validate(QString& input, int& pos) const override;

private:
    TextCharacters characters_;
    QLineEdit* box_;
};

// Puts the rules on `box`.
void keep_text_storable(QLineEdit* box, TextCharacters characters = TextCharacters::Latin1);

} // namespace gallopex::ui
