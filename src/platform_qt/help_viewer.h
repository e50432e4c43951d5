// The help viewer: a "Gallopex Help" window with a contents list, back and forward, and
// small pop-ups for the short topics the wizards show beside a field.
#pragma once

#include "platform_qt/help_file.h"

#include <QDateTime>
#include <QFrame>
#include <QMainWindow>
#include <QPointer>
#include <QTextBrowser>

class QListWidget;
class QAction;

namespace gallopex {

// A page of the help: finds topics and pictures in the help file and its data folder.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    HelpBrowser(const HelpFile* file, QString data_folder, QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;
    void show_topic(int number);

private:
    const HelpFile* file_;
    QString data_folder_;
};

class HelpWindow : public QMainWindow {
    Q_OBJECT
public:
    HelpWindow(const HelpFile* file, QString data_folder, QWidget* parent = nullptr);
    void show_topic(int number);
    // Called when the help file was read again.
    void refill_contents();
    HelpBrowser* browser() const { return browser_; }
    QListWidget* contents() const { return contents_; }

private:
    // Marks the topic shown in the contents list.
    void sync_contents(int number);

    const HelpFile* file_;
    HelpBrowser* browser_;
    QListWidget* contents_;
    QAction* back_;
    QAction* forward_;
};

// A small pop-up over the calling window; a click anywhere or Escape closes it.
class HelpPopup : public QFrame {
    Q_OBJECT
public:
    HelpPopup(const HelpFile* file, const QString& data_folder, int number, QWidget* owner);
    HelpBrowser* browser() const { return browser_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HelpBrowser* browser_;
};

class HelpViewer : public QObject {
    Q_OBJECT
public:
    // `help_path` is the help file, `data_folder` where its pictures live.
    HelpViewer(QString help_path, QString data_folder);
    ~HelpViewer() override;

    void show_topic(int number);
    // Shows nothing when the file has no such topic.
    void show_popup(int number);
    // Closes the help window and any pop-up.
    void quit();

    HelpWindow* window() const { return window_; }
    HelpPopup* popup() const { return popup_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Reads the file again when it changed since it was last read.
    void refresh();
    void set_owner(QWidget* owner);

    QString help_path_;
    QString data_folder_;
    HelpFile file_;
    QDateTime file_time_;
    bool file_read_ = false;
    QPointer<HelpWindow> window_;
    QPointer<HelpPopup> popup_;
    QPointer<QWidget> owner_;
};

// The window that help and dialogs belong to: a modal dialog when one is open (only its
// own windows can take input then), else the active window.
QWidget* calling_window();

} // namespace gallopex
