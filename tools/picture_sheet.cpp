// Draws every picture of the program onto one contact sheet, at 1x and at 2x, each labelled
// with its name and size, so the artwork can be checked by eye in one place.
//
//   picture_sheet SHEET.png                 every compiled-in picture
//   picture_sheet --file DRAWING.svg OUT.png [SCALE]
//                                           one drawing from disk, for work in progress
#include "ui/common/pictures.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QSvgRenderer>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

// The pictures in the order they appear on screen: main window, wizards and race editor,
// then the small windows. Pictures not named here follow in alphabetical order.
const QStringList preferred_order = {
    QStringLiteral("banner"),       QStringLiteral("panel_background"),
    QStringLiteral("meetimage"),    QStringLiteral("raceimage"),
    QStringLiteral("divider"),      QStringLiteral("divider2"),
    QStringLiteral("bulletimg"),    QStringLiteral("bulletinimg"),
    QStringLiteral("bulletoffimg"), QStringLiteral("gobutimg"),
    QStringLiteral("gobutinimg"),   QStringLiteral("editbutimg"),
    QStringLiteral("editbutinimg"), QStringLiteral("editbutoffimg"),
    QStringLiteral("delbutimg"),    QStringLiteral("delbutinimg"),
    QStringLiteral("delbutoffimg"), QStringLiteral("predictoffimg"),
    QStringLiteral("predictonimg"), QStringLiteral("predictselimg"),
    QStringLiteral("jockeypic"),    QStringLiteral("options_strip"),
    QStringLiteral("logo"),         QStringLiteral("about_picture"),
    QStringLiteral("about_banner"), QStringLiteral("app_icon"),
};

QStringList picture_names() {
    QStringList found;
    const QDir dir(QStringLiteral(":/pictures"));
    for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("*.svg")}, QDir::Files))
        found << info.completeBaseName();
    found.sort();
    QStringList names;
    for (const QString& name : preferred_order)
        if (found.contains(name))
            names << name;
    for (const QString& name : found)
        if (!names.contains(name))
            names << name;
    return names;
}

// A pixmap's pixels one to one, whatever its device pixel ratio.
QImage physical(const QPixmap& pixmap) {
    QImage image = pixmap.toImage();
    image.setDevicePixelRatio(1.0);
    return image;
}

// A checked backdrop, so that transparent parts of a picture show as such.
void draw_backdrop(QPainter& painter, const QRect& rect) {
    painter.fillRect(rect, QColor(255, 255, 255));
    const int step = 8;
    for (int y = rect.top(); y < rect.bottom(); y += step)
        for (int x = rect.left() + ((y - rect.top()) / step % 2) * step; x < rect.right();
             x += 2 * step)
            painter.fillRect(QRect(x, y, step, step).intersected(rect), QColor(236, 236, 236));
}

struct Cell {
    QString name;
    QImage one;
    QImage two;
    QImage zoom; // small pictures only: the 1x pixels enlarged, to judge their crispness
    QSize size;  // the cell's own size on the sheet
};

// Icons up to this width also get an enlarged copy of their 1x pixels.
constexpr int zoom_limit = 32;
constexpr int zoom_factor = 4;

constexpr int margin = 12;
constexpr int gap = 10;
constexpr int label_height = 18;
constexpr int min_sheet_width = 1280;

QString label_of(const Cell& cell) {
    return QStringLiteral("%1  %2x%3  (1x, 2x%4)")
        .arg(cell.name)
        .arg(cell.one.width())
        .arg(cell.one.height())
        .arg(cell.zoom.isNull() ? QString() : QStringLiteral(", 1x \u00d74"));
}

int make_sheet(const QString& out_path) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    std::vector<Cell> cells;
    for (const QString& name : picture_names()) {
        const QSize logical = gallopex::ui::picture_size(name);
        Cell cell{name,
                  physical(gallopex::ui::picture(name, logical, 1.0)),
                  physical(gallopex::ui::picture(name, logical, 2.0)),
                  {},
                  {}};
        if (cell.one.width() <= zoom_limit)
            cell.zoom = cell.one.scaled(cell.one.size() * zoom_factor);
        int w = cell.one.width() + gap + cell.two.width();
        int h = std::max(cell.one.height(), cell.two.height());
        if (!cell.zoom.isNull()) {
            w += gap + cell.zoom.width();
            h = std::max(h, cell.zoom.height());
        }
        cell.size = QSize(std::max(w, metrics.horizontalAdvance(label_of(cell))), label_height + h);
        cells.push_back(cell);
    }
    int sheet_width = min_sheet_width;
    for (const Cell& cell : cells)
        sheet_width = std::max(sheet_width, cell.size.width() + 2 * margin);

    // Shelf packing: cells left to right, a new shelf when the width is used up.
    std::vector<QPoint> places;
    int x = margin, y = margin, shelf = 0;
    for (const Cell& cell : cells) {
        if (x > margin && x + cell.size.width() > sheet_width - margin) {
            x = margin;
            y += shelf + 2 * gap;
            shelf = 0;
        }
        places.push_back(QPoint(x, y));
        x += cell.size.width() + 3 * gap;
        shelf = std::max(shelf, cell.size.height());
    }
    const int height = y + shelf + margin;

    QImage sheet(sheet_width, height, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(250, 250, 250));
    QPainter painter(&sheet);
    painter.setFont(font);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell& cell = cells[i];
        const QPoint at = places[i];
        painter.setPen(QColor(43, 43, 43));
        painter.drawText(QRect(at, QSize(cell.size.width(), label_height)),
                         Qt::AlignLeft | Qt::AlignTop, label_of(cell));
        const QPoint one_at = at + QPoint(0, label_height);
        const QPoint two_at = one_at + QPoint(cell.one.width() + gap, 0);
        draw_backdrop(painter, QRect(one_at, cell.one.size()));
        painter.drawImage(one_at, cell.one);
        draw_backdrop(painter, QRect(two_at, cell.two.size()));
        painter.drawImage(two_at, cell.two);
        if (!cell.zoom.isNull()) {
            const QPoint zoom_at = two_at + QPoint(cell.two.width() + gap, 0);
            draw_backdrop(painter, QRect(zoom_at, cell.zoom.size()));
            painter.drawImage(zoom_at, cell.zoom);
        }
    }
    painter.end();
    if (!sheet.save(out_path)) {
        QTextStream(stderr) << "picture_sheet: cannot write " << out_path << "\n";
        return 1;
    }
    QTextStream(stdout) << cells.size() << " pictures drawn to " << out_path << "\n";
    return 0;
}

int render_file(const QString& svg_path, const QString& out_path, double scale) {
    QSvgRenderer renderer(svg_path);
    if (!renderer.isValid()) {
        QTextStream(stderr) << "picture_sheet: cannot read " << svg_path << "\n";
        return 1;
    }
    const QSize size = (QSizeF(renderer.defaultSize()) * scale).toSize();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image.save(out_path) ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() >= 4 && args[1] == QStringLiteral("--file"))
        return render_file(args[2], args[3], args.size() >= 5 ? args[4].toDouble() : 1.0);
    if (args.size() == 2)
        return make_sheet(args[1]);
    QTextStream(stderr) << "usage: picture_sheet SHEET.png\n"
                           "       picture_sheet --file DRAWING.svg OUT.png [SCALE]\n";
    return 2;
}
