// One of the Create panel's New choices (New Meeting, New Race, New Horse): a bullet
// picture and its caption. A choice is chosen, available or unavailable; clicking the
// bullet or the caption asks for it to be chosen, and the window decides.
#pragma once

#include <QLabel>
#include <QWidget>

namespace gallopex::ui {

enum class ChoiceState { Chosen, Available, Unavailable };

class NewChoice : public QObject {
    Q_OBJECT
public:
    // Creates the bullet `newitem<index>` and caption `newlabel<index>` in `parent`.
    NewChoice(int index, const QString& caption, const QString& tooltip, QWidget* parent);

    ChoiceState state() const { return state_; }
    void set_state(ChoiceState state);

    QLabel* bullet() const { return bullet_; }
    QLabel* caption() const { return caption_; }

    // The bullet's picture name, as it shows now.
    QString bullet_picture() const;

signals:
    void clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* bullet_;
    QLabel* caption_;
    ChoiceState state_ = ChoiceState::Available;
};

} // namespace gallopex::ui
