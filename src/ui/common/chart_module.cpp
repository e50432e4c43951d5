// The chart module (see chart_module.h): the charts drawn with Qt Charts.
#include "ui/common/chart_module.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace gallopex::ui {

namespace {

const QColor BAR_COLOUR(255, 192, 128); // the graph's top-rated colour
const QColor WHISKER_COLOUR(60, 60, 60);
const QColor ZERO_LINE(150, 150, 150);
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
QChart* make_season_chart(const SeasonChartData& data) {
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

// A round step for an axis that spans `range`: 1, 2 or 5 times a power of ten.
double nice_step(double range, int ticks) {
    const double rough = std::max(range / ticks, 1e-9);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0})
        if (factor * power >= rough)
            return factor * power;
    return 10 * power;
}

// A new chart of the banks in `data` (the caller owns it), over a dashed line of no profit;
// a line without a point is left out.
QChart* make_bank_chart(const BankChartData& data) {
    auto* chart = new QChart;
    chart->setTitle(data.title);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);

    auto* x_axis = new QValueAxis;
    x_axis->setTitleText(QStringLiteral("Races in running order"));
    x_axis->setLabelFormat(QStringLiteral("%.0f"));
    const double last = std::max(1, data.races);
    x_axis->setRange(0, last);
    x_axis->setTickType(QValueAxis::TicksDynamic);
    x_axis->setTickAnchor(0);
    x_axis->setTickInterval(std::max(1.0, nice_step(last, 8)));
    auto* y_axis = new QValueAxis;
    y_axis->setTitleText(QStringLiteral("Profit in points"));
    chart->addAxis(x_axis, Qt::AlignBottom);
    chart->addAxis(y_axis, Qt::AlignLeft);

    double low = 0;
    double high = 0;
    for (const BankChartLine& line : data.lines) {
        if (line.points.isEmpty())
            continue;
        auto* series = new QLineSeries;
        series->setName(line.name);
        if (line.from_nothing)
            series->append(0, 0); // every bank starts at nothing
        for (const QPointF& point : line.points) {
            series->append(point);
            low = std::min(low, point.y());
            high = std::max(high, point.y());
        }
        QPen pen(line.colour);
        pen.setWidthF(2);
        series->setPen(pen);
        chart->addSeries(series);
        series->attachAxis(x_axis);
        series->attachAxis(y_axis);
    }

    // Whole, round steps around the bank's lowest and highest points.
    const double step = nice_step(std::max(high - low, 1.0), 6);
    const double bottom = std::floor(low / step) * step;
    const double top = std::max(std::ceil(high / step) * step, bottom + step);
    y_axis->setRange(bottom, top);
    y_axis->setTickType(QValueAxis::TicksDynamic);
    y_axis->setTickAnchor(0);
    y_axis->setTickInterval(step);
    y_axis->setLabelFormat(step < 1 ? QStringLiteral("%.1f") : QStringLiteral("%.0f"));

    // The line of no profit, through the whole season.
    auto* zero = new QLineSeries;
    zero->append(0, 0);
    zero->append(last, 0);
    QPen zero_pen(ZERO_LINE);
    zero_pen.setStyle(Qt::DashLine);
    zero->setPen(zero_pen);
    chart->addSeries(zero);
    zero->attachAxis(x_axis);
    zero->attachAxis(y_axis);
    chart->legend()->markers(zero).first()->setVisible(false);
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

// Shows `chart` in `view` in place of the chart it showed.
void replace_chart(QWidget* view, QChart* chart) {
    QChartView* chart_view = static_cast<QChartView*>(view);
    QChart* old = chart_view->chart();
    chart_view->setChart(chart);
    delete old;
}

void show_season(QWidget* view, const SeasonChartData& data) {
    replace_chart(view, make_season_chart(data));
}

void show_bank(QWidget* view, const BankChartData& data) {
    replace_chart(view, make_bank_chart(data));
}

QImage season_picture(const SeasonChartData& data, QSize size, qreal ratio) {
    QGraphicsScene scene;
    QChart* chart = make_season_chart(data);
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

const ChartModule module{create_view, chart_view, show_season, show_bank, season_picture};

} // namespace

} // namespace gallopex::ui

extern "C" __attribute__((visibility("default"))) const gallopex::ui::ChartModule*
gallopex_chart_module() {
    return &gallopex::ui::module;
}
