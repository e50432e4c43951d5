// A page printer driven like a text cursor. All positions and sizes are in twips
// (1/1440 inch) from the top left of the printable area.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace gallopex {

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

// A picture handed to the printer: width x height pixels, row by row, 0xAARRGGBB.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// Thrown by a page output when the printer fails; `what()` is the platform's description.
class PrinterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PageOutput {
public:
    virtual ~PageOutput() = default;

    virtual void set_font(const std::string& name, double points, bool bold) = 0;
    virtual void set_font_size(double points) = 0;
    virtual void set_bold(bool bold) = 0;

    virtual double printable_width() = 0;
    virtual double printable_height() = 0;
    virtual double text_width(std::string_view text) = 0;

    virtual double x() const = 0;
    virtual double y() const = 0;
    virtual void set_x(double x) = 0;
    virtual void set_y(double y) = 0;

    // Draws the text at the cursor and advances x by its width; with `end_line` the cursor
    // then returns to x 0 and moves down by the current font's line height.
    virtual void print(std::string_view text, bool end_line) = 0;
    // Ends the line without printing (an empty line when nothing was printed on it).
    virtual void end_line() = 0;

    // Drawing moves the cursor to the end point (x2, y2).
    virtual void line(double x1, double y1, double x2, double y2, Rgb colour) = 0;
    virtual void box(double x1, double y1, double x2, double y2, Rgb colour, bool filled) = 0;
    virtual void image(const Image& picture, double x, double y, double width, double height) = 0;

    // Finishes the page and starts another; the cursor goes to its top left.
    virtual void new_page() = 0;

    // Finishes the page and sends it to the printer.
    virtual void end_document() = 0;
};

} // namespace gallopex
