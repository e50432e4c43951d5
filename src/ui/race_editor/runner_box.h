// One runner box of the race editor (`predictimg`(k)): the horse-and-jockey picture with
// the horse number (`predictno`) centred under the drawing and the score (`predictresult`)
// bordered and bold below it. The box only shows what the race editor tells it; clicks,
// double-clicks and the Delete and Backspace keys are reported.
#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

class QLabel;

namespace gallopex::ui {

class RunnerBox : public QFrame {
    Q_OBJECT
public:
    // The three pictures a box shows.
    static inline const QString OFF = QStringLiteral("predictoffimg");
    static inline const QString ON = QStringLiteral("predictonimg");
    static inline const QString SELECTED = QStringLiteral("predictselimg");
    static constexpr int WIDTH = 55;
    static constexpr int HEIGHT = 81;

    RunnerBox(int slot, QWidget* parent = nullptr);

    int slot() const { return slot_; }

    void set_picture(const QString& name);
    QString picture_name() const { return picture_; }
    void set_number(const QString& text);
    QString number_text() const;
    void set_score(const QString& text, const QColor& background);
    QString score_text() const;
    QColor score_background() const;
    // The tooltip of the picture, the number and the score.
    void set_tip(const QString& text);

    // While off, clicks and keys are ignored (the horse wizard is open); the box keeps its
    // look.
    void set_accepting(bool accepting) { accepting_ = accepting; }
    bool accepting() const { return accepting_; }

signals:
    void clicked(int slot);
    void double_clicked(int slot);
    void delete_key_pressed(int slot);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int slot_;
    bool accepting_ = true;
    QString picture_;
    QLabel* image_ = nullptr;
    QLabel* predictno_ = nullptr;
    QLabel* predictresult_ = nullptr;
};

} // namespace gallopex::ui
