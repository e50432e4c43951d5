/*
 * Draws the program's pages on a QPrinter through one QPainter, which start() opens on the first
 * drawing call and end_document() closes. Positions and sizes arrive in twips, and device() and
 * twips() convert them with the printer's resolution. A cursor x_, y_ is advanced by print,
 * end_line, line and box, and lay_out splits text at tabs, either drawing each piece or only
 * measuring it. Once end_document has run, any further drawing throws.
 */
#include "platform_qt/qt_page_output.h"

#include "qt_text/latin1.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPrinter>

#include <cmath>

namespace gallopex {

namespace {

// Rules and box outlines: half a point, thin but clearly visible on paper.
constexpr double PEN_TWIPS = 10;

QColor qt_colour(Rgb colour) {
    return QColor(colour.red, colour.green, colour.blue);
}

} // namespace

QtPageOutput::QtPageOutput(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {
    font_ = QFont(QStringLiteral("Arial"));
    font_.setPointSizeF(8.25);
}

std::unique_ptr<QtPageOutput> QtPageOutput::to_pdf(const QString& path,
                                                   QPageSize::PageSizeId size) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPageSize(QPageSize(size));
    return std::make_unique<QtPageOutput>(std::move(printer));
}

QtPageOutput::~QtPageOutput() {
    // Ends only a painter that end_document has not already closed, so an unfinished job is sent
    // with what was drawn, and no error leaves the destructor.
    if (started_ && !finished_ && painter_.isActive())
        painter_.end();
}

void QtPageOutput::start() {
    if (finished_)
        throw PrinterError("The document has already been sent to the printer.");
    // Every drawing call comes through here, so after the first success this returns at once.
    if (started_)
        return;
    if (!painter_.begin(printer_.get()))
        throw PrinterError(
            from_qt(QStringLiteral("Printing could not be started on %1.").arg(destination())));
    // Set only after begin succeeds: a failed begin is tried again by the next drawing call, and
    // the destructor leaves the painter alone.
    started_ = true;
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::TextAntialiasing);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform);
    // Pictures such as the graph hold flat colours and small text: keep them exact rather
    // than compress them as photographs (which blurs them and drifts their colours).
    painter_.setRenderHint(QPainter::LosslessImageRendering);
}

QString QtPageOutput::destination() const {
    if (printer_->outputFormat() == QPrinter::PdfFormat)
        return QStringLiteral("the file \"%1\"").arg(printer_->outputFileName());
    return QStringLiteral("the printer \"%1\"").arg(printer_->printerName());
}

double QtPageOutput::device(double twips) const {
    // Example: at 1200 dpi, 1440 twips (one inch) become 1200 device pixels, and PEN_TWIPS of 10
    // becomes about 8.3.
    return twips * printer_->resolution() / 1440.0;
}

double QtPageOutput::twips(double device_pixels) const {
    return device_pixels * 1440.0 / printer_->resolution();
}

void QtPageOutput::set_font(const std::string& name, double points, bool bold) {
    font_ = QFont(to_qt(name));
    font_.setPointSizeF(points);
    font_.setBold(bold);
}

void QtPageOutput::set_font_size(double points) {
    font_.setPointSizeF(points);
}

void QtPageOutput::set_bold(bool bold) {
    font_.setBold(bold);
}

double QtPageOutput::printable_width() {
    // One point is twenty twips.
    return printer_->pageLayout().paintRect(QPageLayout::Point).width() * 20.0;
}

double QtPageOutput::printable_height() {
    return printer_->pageLayout().paintRect(QPageLayout::Point).height() * 20.0;
}

double QtPageOutput::line_height() const {
    // Metrics built on the printer rather than the screen, so the height matches the printed font.
    return twips(QFontMetricsF(font_, printer_.get()).height());
}

double QtPageOutput::tab_stop_width() const {
    // Half-inch stops: labels of the same line length meet at one column, and a rank
    // number leaves its horse most of the line.
    return 720;
}

double QtPageOutput::next_tab_stop(double x) const {
    // A tab leaves a clear gap of at least two average characters before the next stop,
    // so labels of similar length ("Meeting:", "Top Weight:") put their values in one column.
    const double gap = 2 * twips(QFontMetricsF(font_, printer_.get()).averageCharWidth());
    const double zone = tab_stop_width();
    // Example: from x = 700 the first stop is 720, but a gap of, say, 100 twips needs more than
    // the 20 left, so the tab goes to 1440. From exactly 1440 the stop is 2160, so a tab always
    // moves forward.
    double stop = (std::floor(x / zone) + 1) * zone;
    while (stop - x < gap)
        stop += zone;
    return stop;
}

double QtPageOutput::lay_out(std::string_view text, double x, bool draw) {
    const QFontMetricsF metrics(font_, printer_.get());
    std::size_t begin = 0;
    // A trailing tab leaves begin at text.size(), which still runs once with an empty piece and
    // then stops at the missing tab.
    while (begin <= text.size()) {
        const std::size_t tab = text.find('\t', begin);
        const std::string_view piece = text.substr(
            begin, tab == std::string_view::npos ? std::string_view::npos : tab - begin);
        if (!piece.empty()) {
            const QString qt_piece = to_qt(std::string(piece));
            if (draw)
                painter_.drawText(QPointF(device(x), device(y_) + metrics.ascent()), qt_piece);
            // The width is measured in device pixels and turned back into twips, so x stays in the
            // program's units.
            x += twips(metrics.horizontalAdvance(qt_piece));
        }
        if (tab == std::string_view::npos)
            break;
        x = next_tab_stop(x);
        begin = tab + 1;
    }
    return x;
}

double QtPageOutput::text_width(std::string_view text) {
    // Measured from the current x_, because the stops a tab reaches depend on where the text
    // begins.
    return lay_out(text, x_, false) - x_;
}

void QtPageOutput::print(std::string_view text, bool end_line) {
    start();
    painter_.setFont(font_);
    painter_.setPen(Qt::black);
    // The cursor stays where the text ended, so the next print continues on the same line.
    x_ = lay_out(text, x_, true);
    if (end_line)
        this->end_line();
}

void QtPageOutput::end_line() {
    x_ = 0;
    y_ += line_height();
}

void QtPageOutput::line(double x1, double y1, double x2, double y2, Rgb colour) {
    start();
    QPen pen(qt_colour(colour));
    pen.setWidthF(device(PEN_TWIPS));
    pen.setCapStyle(Qt::FlatCap);
    painter_.setPen(pen);
    painter_.drawLine(QPointF(device(x1), device(y1)), QPointF(device(x2), device(y2)));
    // The cursor moves to the end point of the line, as it does for the far corner of a box.
    x_ = x2;
    y_ = y2;
}

void QtPageOutput::box(double x1, double y1, double x2, double y2, Rgb colour, bool filled) {
    start();
    // normalized() turns reversed corners into a rectangle of positive size.
    const QRectF rect =
        QRectF(QPointF(device(x1), device(y1)), QPointF(device(x2), device(y2))).normalized();
    if (filled) {
        painter_.fillRect(rect, qt_colour(colour));
    } else {
        QPen pen(qt_colour(colour));
        pen.setWidthF(device(PEN_TWIPS));
        pen.setJoinStyle(Qt::MiterJoin);
        painter_.setPen(pen);
        painter_.setBrush(Qt::NoBrush);
        painter_.drawRect(rect);
    }
    x_ = x2;
    y_ = y2;
}

void QtPageOutput::image(const Image& picture, double x, double y, double width, double height) {
    start();
    // A picture whose buffer holds fewer than width × height pixels is skipped without a message.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() < static_cast<std::size_t>(picture.width) * picture.height)
        return;
    // This QImage uses the pixel buffer without copying it, with rows width × 4 bytes apart.
    const QImage image(reinterpret_cast<const uchar*>(picture.pixels.data()), picture.width,
                       picture.height, picture.width * 4, QImage::Format_ARGB32);
    // The picture is scaled into the rectangle; unlike line and box, it leaves the cursor where it
    // was.
    painter_.drawImage(QRectF(device(x), device(y), device(width), device(height)), image);
}

void QtPageOutput::new_page() {
    start();
    if (!printer_->newPage())
        throw PrinterError(
            from_qt(QStringLiteral("A new page could not be started on %1.").arg(destination())));
    x_ = 0;
    y_ = 0;
}

void QtPageOutput::end_document() {
    start();
    // Set before end(), so a failed end is neither repeated by the destructor nor followed by more
    // drawing.
    finished_ = true;
    const bool ended = painter_.end();
    if (!ended || printer_->printerState() == QPrinter::Error)
        throw PrinterError(
            from_qt(QStringLiteral("The page could not be sent to %1.").arg(destination())));
}

} // namespace gallopex
