/*
 * Renders named SVG drawings from the program's resources into pixmaps, using two function-local
 * caches. One cache holds one renderer per name, and a name whose file fails to load is kept there
 * as a null. The other holds one pixmap per name, logical size and pixel ratio. Neither cache is
 * ever emptied, and neither is locked.
 */
#include "ui/common/pictures.h"

#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace gallopex::ui {

namespace {

QString resource_path(const QString& name) {
    return QStringLiteral(":/pictures/%1.svg").arg(name);
}

QSvgRenderer* renderer_for(const QString& name) {
    static QHash<QString, QSvgRenderer*> renderers;
    auto found = renderers.find(name);
    if (found != renderers.end())
        return found.value();
    auto* renderer = new QSvgRenderer(resource_path(name));
    // An invalid drawing is stored as null, so an unknown name is loaded only once and then always
    // yields a transparent pixmap.
    if (!renderer->isValid()) {
        delete renderer;
        renderer = nullptr;
    }
    renderers.insert(name, renderer);
    return renderer;
}

} // namespace

QSize picture_size(const QString& name) {
    QSvgRenderer* renderer = renderer_for(name);
    return renderer ? renderer->defaultSize() : QSize();
}

QPixmap picture(const QString& name, QSize size, qreal device_pixel_ratio) {
    // A zero or negative ratio means the application's ratio, or 1 when no QGuiApplication exists
    // yet.
    if (device_pixel_ratio <= 0)
        device_pixel_ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QSvgRenderer* renderer = renderer_for(name);
    if (size.isEmpty())
        size = renderer ? renderer->defaultSize() : QSize(1, 1);

    static QHash<QString, QPixmap> cache;
    // For example, "horse" at 32x16 on a 2x screen keys as horse@32x16@2, so each size and ratio
    // gets its own pixmap.
    const QString key = QStringLiteral("%1@%2x%3@%4")
                            .arg(name)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(device_pixel_ratio);
    auto cached = cache.find(key);
    if (cached != cache.end())
        return cached.value();

    QPixmap pixmap(size * device_pixel_ratio);
    pixmap.setDevicePixelRatio(device_pixel_ratio);
    pixmap.fill(Qt::transparent);
    if (renderer) {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    cache.insert(key, pixmap);
    return pixmap;
}

} // namespace gallopex::ui
