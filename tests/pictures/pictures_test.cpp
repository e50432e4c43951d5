// The compiled-in pictures as the windows use them: each one the windows ask for exists at
// the size they lay out, the runner boxes leave room for the labels drawn over them, and
// the tree connectors of neighbouring rows join up.
#include "ui/common/pictures.h"
#include "window_test_main.h"

#include <QImage>
#include <QtTest>

using gallopex::ui::picture;
using gallopex::ui::picture_size;

namespace {

QImage image_of(const QString& name, qreal ratio = 1.0) {
    QImage image = picture(name, picture_size(name), ratio).toImage();
    image.setDevicePixelRatio(1.0);
    return image.convertToFormat(QImage::Format_ARGB32);
}

bool inked(const QImage& image, int x, int y) {
    return qAlpha(image.pixel(x, y)) > 128;
}

} // namespace

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void every_picture_exists_at_its_size_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        const QSize button(88, 32), bullet(15, 15), icon(17, 17), runner(55, 81);
        const struct {
            const char* name;
            QSize size;
        } pictures[] = {
            {"banner", {620, 80}},       {"panel_background", {585, 172}},
            {"meetimage", icon},         {"raceimage", icon},
            {"divider", icon},           {"divider2", icon},
            {"gobutimg", button},        {"gobutinimg", button},
            {"editbutimg", button},      {"editbutinimg", button},
            {"editbutoffimg", button},   {"delbutimg", button},
            {"delbutinimg", button},     {"delbutoffimg", button},
            {"bulletimg", bullet},       {"bulletinimg", bullet},
            {"bulletoffimg", bullet},    {"jockeypic", {110, 300}},
            {"predictoffimg", runner},   {"predictonimg", runner},
            {"predictselimg", runner},   {"options_strip", {100, 330}},
            {"about_banner", {420, 70}}, {"about_picture", {110, 110}},
            {"logo", {96, 96}},          {"app_icon", {256, 256}},
        };
        for (const auto& p : pictures)
            QTest::newRow(p.name) << QString::fromLatin1(p.name) << p.size;
    }

    void every_picture_exists_at_its_size() {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QCOMPARE(picture_size(name), size);

        const QImage one = image_of(name, 1.0);
        QCOMPARE(one.size(), size);
        int inked_pixels = 0;
        for (int y = 0; y < one.height(); ++y)
            for (int x = 0; x < one.width(); ++x)
                inked_pixels += inked(one, x, y) ? 1 : 0;
        QVERIFY2(inked_pixels > 0, "the picture draws nothing");

        // Drawn afresh for a 2x screen, not enlarged from the 1x pixels.
        QCOMPARE(image_of(name, 2.0).size(), size * 2);
    }

    void runner_boxes_leave_the_label_band_clear() {
        // The race editor draws the horse number and the score over the lowest 26 pixels,
        // inside the frame: there the picture must be one plain colour.
        for (const char* name : {"predictoffimg", "predictonimg", "predictselimg"}) {
            const QImage box = image_of(QString::fromLatin1(name));
            const QRgb plain = box.pixel(27, 60);
            for (int y = 81 - 26; y < 81 - 2; ++y)
                for (int x = 2; x < 55 - 2; ++x)
                    QVERIFY2(box.pixel(x, y) == plain,
                             qPrintable(QStringLiteral("%1 has drawing at (%2, %3)")
                                            .arg(QLatin1String(name))
                                            .arg(x)
                                            .arg(y)));
        }
    }

    void tree_connectors_join_their_neighbours() {
        // Rows are 16 pixels apart and the connectors 17 high, so the last pixel row of one
        // is the first of the next. Both start at the top of column 8 and reach the right
        // edge (where the race icon begins) at row 8; only the tee goes on to the bottom.
        const QImage corner = image_of(QStringLiteral("divider"));
        const QImage tee = image_of(QStringLiteral("divider2"));
        for (const QImage& connector : {corner, tee}) {
            QVERIFY(inked(connector, 8, 0));
            QVERIFY(inked(connector, 8, 8));
            QVERIFY(inked(connector, 16, 8));
        }
        QVERIFY(inked(tee, 8, 16));
        for (int y = 10; y < 17; ++y)
            QVERIFY2(!inked(corner, 8, y), "the corner reaches below its branch");
    }
};

WINDOW_TEST_MAIN(PicturesTest)
#include "pictures_test.moc"
