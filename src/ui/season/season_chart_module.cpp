// The season chart module (see season_chart_module.h): the chart drawn with Qt Charts.
#include "ui/season/season_chart_module.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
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

// An "I" over the bar at `x`, from the interval's low to its high end, in one line: the
// bottom cap, up the middle, the top cap.
QLineSeries* whisker(qreal x, qreal low, qreal high) {
    auto* line = new QLineSeries;
    line->append(
        {{x - CAP, low}, {x + CAP, low}, {x, low}, {x, high}, {x - CAP, high}, {x + CAP, high}});
    QPen pen(WHISKER_COLOUR);
    pen.setWidthF(1.5);
    line->setPen(pen);
    return line;
}

// A new chart of `data` (the caller owns it): one bar per rank showing how often a runner
// of that rank won, with its interval drawn over the bar as a whisker.
QChart* make_chart(const SeasonChartData& data) {
    auto* chart = new QChart;
    if (!data.title.isEmpty())
        chart->setTitle(data.title);
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);

    auto* rates = new QBarSet(QStringLiteral("Strike rate"));
    rates->setColor(BAR_COLOUR);
    rates->setBorderColor(BAR_COLOUR.darker(130));
    QStringList categories;
    qreal top = 10;
    for (const SeasonChartBar& bar : data.bars) {
        *rates << bar.won;
        categories << bar.label;
        if (bar.has_interval)
            top = std::max(top, bar.high);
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

    for (qsizetype k = 0; k < data.bars.size(); ++k) {
        const SeasonChartBar& bar = data.bars[k];
        if (!bar.has_interval)
            continue;
        QLineSeries* line = whisker(static_cast<qreal>(k), bar.low, bar.high);
        chart->addSeries(line);
        line->attachAxis(ranks);
        line->attachAxis(percent);
    }
    return chart;
}

QWidget* create_view(QWidget* parent) {
    auto* view = new QChartView(parent);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

QChartView* chart_view(QWidget* view) {
    return static_cast<QChartView*>(view);
}

void show(QWidget* view, const SeasonChartData& data) {
    QChartView* chart_view = static_cast<QChartView*>(view);
    QChart* old = chart_view->chart();
    chart_view->setChart(make_chart(data));
    delete old;
}

QImage picture(const SeasonChartData& data, QSize size, qreal ratio) {
    QGraphicsScene scene;
    QChart* chart = make_chart(data);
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

const SeasonChartModule module{create_view, chart_view, show, picture};

} // namespace

} // namespace gallopex::ui

extern "C" __attribute__((visibility("default"))) const gallopex::ui::SeasonChartModule*
gallopex_season_chart_module() {
    return &gallopex::ui::module;
}
