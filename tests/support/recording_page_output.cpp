/*
 * Keeps every drawing and text call as an operation for a test to read back, each stamped by
 * record with the cursor and font in force at that moment. The cursor moves as on a real page:
 * text advances x by its measured width, a line end returns x to 0 and moves y down one line
 * height, lines and boxes leave it at their far corner, and a new page goes back to the origin.
 * Font and cursor setters are neither counted nor recorded; lines and texts rebuild the printed
 * text from the operations afterwards.
 */
#include "recording_page_output.h"

namespace gallopex {

std::string RecordingPageOutput::PrintedLine::joined() const {
    std::string result;
    for (const Operation& text : texts)
        result += text.text;
    return result;
}

RecordingPageOutput::Operation& RecordingPageOutput::record(Kind kind) {
    // The call at index fail_at throws before anything is recorded but is still counted, so later
    // calls carry on from the next index and do not fail again.
    if (fail_at && calls_ == *fail_at) {
        ++calls_;
        throw PrinterError(failure_text);
    }
    ++calls_;
    Operation& operation = operations.emplace_back();
    operation.kind = kind;
    operation.x = x_;
    operation.y = y_;
    operation.font_name = font_name_;
    operation.font_size = font_size_;
    operation.bold = bold_;
    return operation;
}

void RecordingPageOutput::set_font(const std::string& name, double points, bool bold) {
    font_name_ = name;
    font_size_ = points;
    bold_ = bold;
}

double RecordingPageOutput::text_width(std::string_view text) {
    // Every character counts alike, a tab included: 9 characters at 14 points give 9 * 14 * 10 =
    // 1260 twips.
    return static_cast<double>(text.size()) * font_size_ * 10;
}

void RecordingPageOutput::print(std::string_view text, bool end_line) {
    Operation& operation = record(Kind::Text);
    operation.text = std::string(text);
    // The operation already holds the starting x, so texts on one line keep their own positions;
    // if record throws, the cursor does not move.
    x_ += text_width(text);
    if (end_line)
        this->end_line();
}

void RecordingPageOutput::end_line() {
    record(Kind::EndLine);
    x_ = 0;
    y_ += line_height();
}

void RecordingPageOutput::line(double x1, double y1, double x2, double y2, Rgb colour) {
    x_ = x1;
    // The cursor goes to the start first so the recorded x and y are the start corner.
    y_ = y1;
    Operation& operation = record(Kind::Line);
    operation.x2 = x2;
    operation.y2 = y2;
    operation.colour = colour;
    x_ = x2;
    y_ = y2;
}

void RecordingPageOutput::box(double x1, double y1, double x2, double y2, Rgb colour, bool filled) {
    x_ = x1;
    y_ = y1;
    Operation& operation = record(Kind::Box);
    operation.x2 = x2;
    operation.y2 = y2;
    operation.colour = colour;
    operation.filled = filled;
    x_ = x2;
    y_ = y2;
}

void RecordingPageOutput::image(const Image& picture, double x, double y, double width,
                                double height) {
    Operation& operation = record(Kind::Image);
    operation.x = x;
    operation.y = y;
    operation.x2 = width;
    operation.y2 = height;
    operation.image_width = picture.width;
    operation.image_height = picture.height;
}

void RecordingPageOutput::new_page() {
    record(Kind::NewPage);
    x_ = 0;
    y_ = 0;
}

void RecordingPageOutput::end_document() {
    record(Kind::EndDocument);
    ended = true;
}

std::vector<RecordingPageOutput::PrintedLine> RecordingPageOutput::lines() const {
    std::vector<PrintedLine> result;
    PrintedLine current;
    bool open = false;
    for (const Operation& operation : operations) {
        if (operation.kind == Kind::Text) {
            // A line with text takes the y of its first text; an empty line takes the y at which
            // its end was recorded.
            if (!open)
                current.y = operation.y;
            open = true;
            current.texts.push_back(operation);
        } else if (operation.kind == Kind::EndLine) {
            if (!open)
                current.y = operation.y;
            result.push_back(current);
            current = PrintedLine{};
            open = false;
        }
    }
    if (open)
        result.push_back(current);
    return result;
}

std::vector<std::string> RecordingPageOutput::texts() const {
    std::vector<std::string> result;
    for (const Operation& operation : operations) {
        if (operation.kind == Kind::Text)
            result.push_back(operation.text);
    }
    return result;
}

} // namespace gallopex
