// Work for a window done on a thread of its own: started, polled for its progress on the
// window's thread while it runs, and waited for when the window must go. The work touches
// nothing of the window's while it runs; the window reads what it found once `finished`
// has come.
#pragma once

#include <QObject>

#include <functional>

class QThread;
class QTimer;

namespace gallopex::ui {

class BackgroundWork : public QObject {
    Q_OBJECT
public:
    // `poll` comes every `poll_ms` milliseconds while the work runs.
    BackgroundWork(int poll_ms, QObject* parent);
    // Waits for the work (its owner has told it to stop).
    ~BackgroundWork() override;

    // Runs `work` on a thread of its own; nothing when work is running already.
    void start(std::function<void()> work);
    bool running() const { return thread_ != nullptr; }
    // Waits for the work to end, without `finished`: the window is going.
    void wait();

signals:
    void poll();
    // The work has ended and its thread is gone.
    void finished();

private:
    void end();

    QThread* thread_ = nullptr;
    QTimer* timer_ = nullptr;
};

} // namespace gallopex::ui
