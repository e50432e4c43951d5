// A page for the printer dialog of the fake platform that forwards every call to a
// recording page the test keeps, so the page can be read after the command has let go of
// the one it was given; and the message a printing command shows when the printer fails.
#pragma once

#include "platform/message.h"
#include "recording_page_output.h"

#include <string>

namespace gallopex {

class KeptPage : public PageOutput {
public:
    explicit KeptPage(RecordingPageOutput& target) : target_(target) {}

    void set_font(const std::string& name, double points, bool bold) override {
        target_.set_font(name, points, bold);
    }
    void set_font_size(double points) override { target_.set_font_size(points); }
    void set_bold(bool bold) override { target_.set_bold(bold); }
    double printable_width() override { return target_.printable_width(); }
    double printable_height() override { return target_.printable_height(); }
    double text_width(std::string_view text) override { return target_.text_width(text); }
    double x() const override { return target_.x(); }
    double y() const override { return target_.y(); }
    void set_x(double x) override { target_.set_x(x); }
    void set_y(double y) override { target_.set_y(y); }
    void print(std::string_view text, bool end_line) override { target_.print(text, end_line); }
    void end_line() override { target_.end_line(); }
    void line(double x1, double y1, double x2, double y2, Rgb colour) override {
        target_.line(x1, y1, x2, y2, colour);
    }
    void box(double x1, double y1, double x2, double y2, Rgb colour, bool filled) override {
        target_.box(x1, y1, x2, y2, colour, filled);
    }
    void image(const Image& picture, double x, double y, double width, double height) override {
        target_.image(picture, x, y, width, height);
    }
    void new_page() override { target_.new_page(); }
    void end_document() override { target_.end_document(); }

private:
    RecordingPageOutput& target_;
};

// "Gallopex incurred a Printer Error." with the printer's description, as the user sees it.
inline Message expected_printer_error(const std::string& description) {
    return Message{MessageIcon::Error, "Print Error",
                   "Gallopex incurred a Printer Error.\n\n" + description, MessageButtons::Ok};
}

} // namespace gallopex
