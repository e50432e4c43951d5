/*
 * Runs one function on a QThread of its own while a timer on the owner's thread emits poll. When
 * the thread finishes, end stops the timer and emits finished. wait, called by the owner or the
 * destructor, blocks until the thread is done and clears it without emitting finished.
 */
#include "ui/common/background_work.h"

#include <QThread>
#include <QTimer>

namespace gallopex::ui {

BackgroundWork::BackgroundWork(int poll_ms, QObject* parent) : QObject(parent) {
    timer_ = new QTimer(this);
    timer_->setInterval(poll_ms);
    connect(timer_, &QTimer::timeout, this, &BackgroundWork::poll);
}

BackgroundWork::~BackgroundWork() {
    wait();
}

void BackgroundWork::start(std::function<void()> work) {
    // While a thread exists, a second start is ignored and its work is dropped.
    if (thread_)
        return;
    thread_ = QThread::create(std::move(work));
    connect(thread_, &QThread::finished, this, &BackgroundWork::end);
    thread_->start();
    timer_->start();
}

void BackgroundWork::wait() {
    if (!thread_)
        return;
    thread_->wait();
    // A plain delete works here because the thread has already been waited for and no signal of it
    // is running.
    delete thread_;
    thread_ = nullptr;
    timer_->stop();
}

void BackgroundWork::end() {
    // Already waited for as the window went.
    if (!thread_)
        return;
    // finished can come just before the thread has fully stopped, so the wait makes the deletion
    // below sound.
    thread_->wait();
    // deleteLater, because end runs from this thread's own finished signal.
    thread_->deleteLater();
    thread_ = nullptr;
    timer_->stop();
    emit finished();
}

} // namespace gallopex::ui

#include "moc_background_work.cpp"
