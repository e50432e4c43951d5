// A bet, new or changed: the horse, the stake in points, the price it is settled at (a
// price taken, SP, or the exchange's price less its commission), whether it is one of the
// suggested bets or the user's own, and a note. OK checks the taken price before the
// dialog closes; the caller keeps the bet.
#pragma once

#include "model/book_records.h"
#include "platform/platform.h"

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QRadioButton;

namespace gallopex::ui {

// A runner the bet may be on.
struct BetRunner {
    int16_t horseno = 0;
    std::string name;
};

class BetDialog : public QDialog {
    Q_OBJECT
public:
    // `bet` fills the fields (its horse among `runners`); a new bet's commission is the
    // book's.
    BetDialog(Platform& platform, const std::vector<BetRunner>& runners, const BetRecord& bet,
              bool editing, QWidget* parent);

    // The bet as the fields give it; its key, meeting and id are those it came with.
    BetRecord bet() const;

    void accept() override;

    QComboBox* horse() const { return horse_; }
    QDoubleSpinBox* stake() const { return stake_; }
    QRadioButton* at_taken() const { return at_taken_; }
    QLineEdit* taken() const { return taken_; }
    QRadioButton* at_sp() const { return at_sp_; }
    QRadioButton* at_exchange() const { return at_exchange_; }
    QDoubleSpinBox* commission() const { return commission_; }
    QRadioButton* own() const { return own_; }
    QRadioButton* suggested() const { return suggested_; }
    QLineEdit* note() const { return note_; }

private:
    void follow_price_choice();

    Platform& platform_;
    std::vector<BetRunner> runners_;
    BetRecord bet_;
    QComboBox* horse_ = nullptr;
    QDoubleSpinBox* stake_ = nullptr;
    QRadioButton* at_taken_ = nullptr;
    QLineEdit* taken_ = nullptr;
    QRadioButton* at_sp_ = nullptr;
    QRadioButton* at_exchange_ = nullptr;
    QDoubleSpinBox* commission_ = nullptr;
    QRadioButton* own_ = nullptr;
    QRadioButton* suggested_ = nullptr;
    QLineEdit* note_ = nullptr;
};

} // namespace gallopex::ui
