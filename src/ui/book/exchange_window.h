// The exchange's daily file of starting prices: every row matched to a runner of the saved
// evenings (the database open in the program and the folder of saved evenings) by course,
// date, time and horse name, on a thread of its own with a progress bar and Cancel. The
// window lists every row left unmatched with its line and why, and "Keep the Prices"
// writes the prices matched to the book in one write.
#pragma once

#include "import/exchange_prices.h"
#include "model/model.h"
#include "platform/platform.h"

#include <QDialog>

#include <memory>
#include <string>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace gallopex::ui {

class BackgroundWork;

class ExchangeWindow : public QDialog {
    Q_OBJECT
public:
    // The exchange's file at `file`, the book and the evenings in `folder`; `model` is
    // copied. The reading starts when the window is first shown.
    ExchangeWindow(const Model& model, Platform& platform, std::string folder, std::string file,
                   QWidget* parent);
    ~ExchangeWindow() override;

    void start_reading();
    void cancel_reading();
    // Writes the prices matched to the book and closes; a book that cannot be written is
    // named, and the window stays.
    void keep_prices();

    bool reading() const;
    const ExchangeMatching& matching() const;
    QLabel* status() const { return status_; }
    QListWidget* unmatched() const { return unmatched_; }
    QPushButton* keep_button() const { return keep_; }

    void reject() override;

signals:
    // The file has been read (or the reading ended); what it found is shown.
    void reading_finished();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Job;

    void poll();
    void finish();

    std::unique_ptr<Model> model_;
    Platform& platform_;
    std::string folder_;
    std::string file_;
    std::shared_ptr<Job> job_;
    BackgroundWork* work_ = nullptr;
    bool started_ = false;

    QLabel* status_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QListWidget* unmatched_ = nullptr;
    QPushButton* keep_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// File > Import Exchange Prices: the folder of saved evenings (asked for when none is
// known), then the exchange's file in the file dialog, then the window over `parent`.
// Nothing when the user cancelled.
ExchangeWindow* open_exchange_window(const Model& model, Platform& platform, QWidget* parent);

} // namespace gallopex::ui
