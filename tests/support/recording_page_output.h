// A page output for tests: keeps every operation with its coordinates and measures text
// by a simple rule, so printouts can be checked exactly without a printer.
//
// Text width: 10 twips per point of font size per character (a 14-point "Gallopex" is
// 1120 twips wide). Line height: 23 twips per point (322 twips at 14 points). A tab counts
// as one character. The page is `width` twips wide.
#pragma once

#include "platform/page_output.h"

#include <optional>
#include <string>
#include <vector>

namespace gallopex {

class RecordingPageOutput : public PageOutput {
public:
    enum class Kind { Text, EndLine, Line, Box, Image, NewPage, EndDocument };

    struct Operation {
        Kind kind = Kind::Text;
        double x = 0; // where it starts (the cursor for text and line ends)
        double y = 0;
        double x2 = 0; // lines and boxes: the other corner; images: width and height
        double y2 = 0;
        std::string text;
        // The font in force (text and line ends).
        std::string font_name;
        double font_size = 0;
        bool bold = false;
        Rgb colour;
        bool filled = false;
        int image_width = 0; // pixels of an image
        int image_height = 0;
    };

    // One printed line: the texts printed between two line ends, with their x positions.
    struct PrintedLine {
        double y = 0;
        std::vector<Operation> texts;
        std::string joined() const; // the texts run together
    };

    double width = 10800;  // printable width in twips (7.5 inches)
    double height = 14400; // and height (10 inches)

    // Scripted failure: the operation with this index (0-based, counting every call that
    // draws, prints, ends a line or ends the document) throws PrinterError(failure_text).
    std::optional<int> fail_at;
    std::string failure_text = "The printer is out of paper.";

    std::vector<Operation> operations;
    bool ended = false;

    // The lines of the pages in order, empty lines included; text printed after the last
    // line end forms a last line.
    std::vector<PrintedLine> lines() const;
    // Every printed text in order.
    std::vector<std::string> texts() const;

    void set_font(const std::string& name, double points, bool bold) override;
    void set_font_size(double points) override { font_size_ = points; }
    void set_bold(bool bold) override { bold_ = bold; }

    double printable_width() override { return width; }
    double printable_height() override { return height; }
    double text_width(std::string_view text) override;

    double x() const override { return x_; }
    double y() const override { return y_; }
    void set_x(double x) override { x_ = x; }
    void set_y(double y) override { y_ = y; }

    void print(std::string_view text, bool end_line) override;
    void end_line() override;

    void line(double x1, double y1, double x2, double y2, Rgb colour) override;
    void box(double x1, double y1, double x2, double y2, Rgb colour, bool filled) override;
    void image(const Image& picture, double x, double y, double width, double height) override;

    void new_page() override;
    void end_document() override;

    double line_height() const { return font_size_ * 23; }

private:
    Operation& record(Kind kind);

    std::string font_name_ = "Arial";
    double font_size_ = 8.25;
    bool bold_ = false;
    double x_ = 0;
    double y_ = 0;
    int calls_ = 0;
};

} // namespace gallopex
