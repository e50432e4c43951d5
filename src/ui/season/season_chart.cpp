#include "ui/season/season_chart.h"

#include "analysis/season_tables.h"
#include "qt_text/latin1.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace gallopex::ui {

namespace {

const QColor BAR_COLOUR(255, 192, 128); // the graph's top-rated colour
const QColor WHISKER_COLOUR(60, 60, 60);
constexpr qreal CAP = 0.12; // half a whisker's cap, in bars

// "1", "17.9%", "1004 races" on three lines under the bar.
QString category_label(const TallyRow& row) {
    const QString rate =
        row.tally.races > 0 ? to_qt(percent_text(row.tally.strike_rate())) : QStringLiteral("-");
    return QStringLiteral("<div align=\"center\">%1<br>%2<br>%3 %4</div>")
        .arg(to_qt(row.label).toHtmlEscaped(), rate)
        .arg(row.tally.races)
        .arg(row.tally.races == 1 ? QStringLiteral("race") : QStringLiteral("races"));
}

// An "I" over the bar at `x`, from the interval's low to its high end, in one line: the
// bottom cap, up the middle, the top cap.
QLineSeries* whisker(qreal x, const Interval& interval) {
    auto* line = new QLineSeries;
    const qreal low = interval.low * 100;
    const qreal high = interval.high * 100;
    line->append(
        {{x - CAP, low}, {x + CAP, low}, {x, low}, {x, high}, {x - CAP, high}, {x + CAP, high}});
    QPen pen(WHISKER_COLOUR);
    pen.setWidthF(1.5);
    line->setPen(pen);
    return line;
}

} // namespace

QChart* make_season_chart(const SeasonFigures& figures, bool titled) {
    auto* chart = new QChart;
    if (titled)
        chart->setTitle(QString::fromLatin1(SEASON_CHART_TITLE));
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);

    const std::vector<TallyRow> rows = season_tables(figures).front().rows;
    auto* rates = new QBarSet(QStringLiteral("Strike rate"));
    rates->setColor(BAR_COLOUR);
    rates->setBorderColor(BAR_COLOUR.darker(130));
    QStringList categories;
    qreal top = 10;
    for (const TallyRow& row : rows) {
        *rates << row.tally.strike_rate() * 100;
        categories << category_label(row);
        if (row.tally.races > 0)
            top = std::max(top, row.tally.interval().high * 100);
    }
    auto* bars = new QBarSeries;
    bars->append(rates);
    bars->setBarWidth(0.6);
    chart->addSeries(bars);

    auto* ranks = new QBarCategoryAxis;
    ranks->append(categories);
    ranks->setTruncateLabels(false);
    ranks->setTitleText(QStringLiteral("Rank"));
    auto* percent = new QValueAxis;
    const qreal end = std::min<qreal>(100, std::ceil(top / 10) * 10);
    percent->setRange(0, end);
    percent->setTickType(QValueAxis::TicksDynamic);
    percent->setTickAnchor(0);
    percent->setTickInterval(end <= 50 ? 10 : 20);
    percent->setLabelFormat(QStringLiteral("%.0f%%"));
    percent->setTitleText(QStringLiteral("Won"));
    chart->addAxis(ranks, Qt::AlignBottom);
    chart->addAxis(percent, Qt::AlignLeft);
    bars->attachAxis(ranks);
    bars->attachAxis(percent);

    for (size_t k = 0; k < rows.size(); ++k) {
        if (rows[k].tally.races == 0)
            continue;
        QLineSeries* line = whisker(static_cast<qreal>(k), rows[k].tally.interval());
        chart->addSeries(line);
        line->attachAxis(ranks);
        line->attachAxis(percent);
    }
    return chart;
}

QImage season_chart_picture(const SeasonFigures& figures, QSize size, qreal ratio) {
    QGraphicsScene scene;
    QChart* chart = make_season_chart(figures, false);
    scene.addItem(chart); // the scene owns it from here
    chart->setGeometry(QRectF(QPointF(0, 0), size));
    chart->setBackgroundRoundness(0);
    QImage picture(size * ratio, QImage::Format_ARGB32);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    scene.render(&painter, QRectF(QPointF(0, 0), size), QRectF(QPointF(0, 0), size));
    return picture;
}

} // namespace gallopex::ui
