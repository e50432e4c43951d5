// Page output on a QPrinter. The program thinks in twips from the top left of the
// printable area; this class turns them into the printer's device pixels, so text is
// measured and drawn with the printer's own font metrics.
#pragma once

#include "platform/page_output.h"

#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QString>

#include <memory>

class QPrinter;

namespace gallopex {

class QtPageOutput : public PageOutput {
public:
    explicit QtPageOutput(std::unique_ptr<QPrinter> printer);
    // A page that ends up as a PDF file at `path` (for tests and previews).
    static std::unique_ptr<QtPageOutput> to_pdf(const QString& path,
                                                QPageSize::PageSizeId size = QPageSize::A4);
    // A job that was not ended is finished with what has been drawn so far.
    ~QtPageOutput() override;

    QPrinter& printer() { return *printer_; }

    void set_font(const std::string& name, double points, bool bold) override;
    void set_font_size(double points) override;
    void set_bold(bool bold) override;

    double printable_width() override;
    double printable_height() override;
    // A tab character moves the cursor to the next print zone: zones are fourteen average
    // characters of the current font wide, so labels of one size and weight followed by a
    // tab line their values up in one column.
    double tab_stop_width() const;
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

private:
    void start();
    // "the printer "X"" or "the file "Y"", for messages.
    QString destination() const;
    double device(double twips) const;
    double twips(double device_pixels) const;
    double line_height() const;
    // Where a tab at `x` moves the cursor to.
    double next_tab_stop(double x) const;
    // Walks `text` segment by segment from `x`, drawing when asked; returns the end x.
    double lay_out(std::string_view text, double x, bool draw);

    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    QFont font_;
    double x_ = 0;
    double y_ = 0;
    bool started_ = false;
    bool finished_ = false;
};

} // namespace gallopex
