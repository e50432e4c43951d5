// The options window `options`: weight units, commentary sounds and the source of course
// names. It shows the settings in memory when it opens; only Save changes them (and the
// options file); Cancel leaves everything as it was.
#pragma once

#include "model/model.h"
#include "platform/platform.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace gallopex::ui {

class OptionsWindow : public QDialog {
    Q_OBJECT
public:
    OptionsWindow(Model& model, Platform& platform, QWidget* parent = nullptr);

signals:
    // A Save has succeeded and the settings are read back from the file: the main window
    // refills its course list and redraws its entries.
    void saved();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The window's parts, each made with its controls.
    QLabel* make_strip();
    QGroupBox* make_weight_frame();
    QGroupBox* make_multimedia_frame();
    QGroupBox* make_course_frame();
    QHBoxLayout* make_buttons();
    void connect_controls();

    void show_settings(const Settings& settings);
    void update_enabling();
    void choose_course_file();
    void edit_course_file();
    void save();
    // The course-name file the box names: the bytes it was given while its text is as
    // shown (a name that is not UTF-8 cannot be typed back), else the typed text.
    void show_course_file(const std::string& path);
    std::string course_file() const;

    Model& model_;
    Platform& platform_;
    QRadioButton* metricset_[2];
    QCheckBox* poundsonly_;
    QCheckBox* soundon_;
    QRadioButton* meetdata_[2];
    QLineEdit* datafilename_;
    std::string datafilename_bytes_;
    QPushButton* browsebut_;
    QPushButton* editbut_;
    QPushButton* savebut_;
    QPushButton* cancelbut_;
    QPushButton* helpbut_;
};

} // namespace gallopex::ui
