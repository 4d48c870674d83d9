/*
 * Turns each aircraft's row values into the nine figures of figures(), converts them to readable
 * units and paints them as small bar charts in a grid. setSeries computes every figure for every
 * series once and schedules a repaint. paintEvent draws the legend and splits the rest into cells.
 * paintFigure scales each cell to its own minimum and maximum, always taking in zero, with round
 * steps from tickStep. A series' colour depends only on its index, so the legend swatches match
 * the bars.
 */
#include "apps/compare/CompareChart.h"

#include "record/RecordLayout.h"

#include <QPainter>

#include <cmath>

namespace {

// Reads the performance box as a 32-bit value from the rows.
double box(const FieldTable::RowValues &rows, int box)
{
    return FieldTable::int32Value(rows, Record::performanceRow(box));
}

// The unit conversions of the unit texts beside the performance boxes.
double kph(const FieldTable::RowValues &rows, int b) { return box(rows, b) * 1.6093 / 100.0; }
// Where kph multiplies by 1.6093 and then divides by 100 (25000 gives 402.3), kg only scales: 2000
// gives 907.2.
double kg(const FieldTable::RowValues &rows, int b) { return box(rows, b) * 0.4536; }

// Over the gun groups the record uses.
template <int Offset, int Length>
double gunTotal(const FieldTable::RowValues &rows)
{
    // The group count is clamped to 0..kGunGroupCount, so an out-of-range count never reads past
    // the last group. Rows are numbered from 1, hence the - 1 when indexing.
    const int groups = std::clamp(int(rows[Record::kGunGroupCountRow - 1]), 0, Record::kGunGroupCount);
    double total = 0;
    for (int group = 1; group <= groups; ++group) {
        const int row = Record::gunGroupBase(group) + Offset;
        // Length 2 reads a word spread over two rows; Length 1 reads the single row's value.
        total += Length == 2 ? FieldTable::wordValue(rows, row) : rows[row - 1];
    }
    return total;
}

// A round step for about four ticks up to max.
double tickStep(double max)
{
    // Worked example: max 730 gives raw 182.5 and magnitude 100. Factor 1 (100) is too small, so
    // factor 2 gives a step of 200.
    const double raw = max / 4;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (raw <= factor * magnitude)
            return factor * magnitude;
    return 10 * magnitude;
}

QString shortNumber(double value)
{
    // Values of 100 or more, and whole values, show no decimals. 402.3 shows as "402", 7.0 as "7"
    // and 12.5 as "12.5".
    return std::abs(value) >= 100 || value == std::floor(value) ? QString::number(qRound64(value))
                                                                 : QString::number(value, 'f', 1);
}

} // namespace

const QList<CompareChart::Figure> &CompareChart::figures()
{
    // The list is built once, on the first call. Its order is the order of each series' values and
    // of the chart's cells. The capture-less lambdas convert to the value function pointer.
    static const QList<Figure> list{
        {QStringLiteral("Stall speed"), QStringLiteral("kph"), [](const FieldTable::RowValues &r) { return kph(r, 0); }},
        {QStringLiteral("Cruise speed"), QStringLiteral("kph"), [](const FieldTable::RowValues &r) { return kph(r, 1); }},
        {QStringLiteral("Corner speed"), QStringLiteral("kph"), [](const FieldTable::RowValues &r) { return kph(r, 2); }},
        {QStringLiteral("Max speed"), QStringLiteral("kph"), [](const FieldTable::RowValues &r) { return kph(r, 3); }},
        {QStringLiteral("Empty weight"), QStringLiteral("kg"), [](const FieldTable::RowValues &r) { return kg(r, 4); }},
        {QStringLiteral("Fuel weight"), QStringLiteral("kg"), [](const FieldTable::RowValues &r) { return kg(r, 6); }},
        {QStringLiteral("Range"), QStringLiteral("km"),
         [](const FieldTable::RowValues &r) { return box(r, 7) / 132000.0 * 1.6093; }},
        {QStringLiteral("Guns"), QStringLiteral("total"), gunTotal<Record::Gun::kNumber, 1>},
        {QStringLiteral("Ammunition"), QStringLiteral("rounds"), gunTotal<Record::Gun::kAmmunition, 2>},
    };
    return list;
}

CompareChart::CompareChart(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CompareChart"));
    // The white palette is filled behind the painting, so grab() gives a white image too.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);
}

QColor CompareChart::colour(int series)
{
    // Distinct for up to eight aircraft, and apart in grey too.
    static const QList<QColor> colours{QColor(0x1f77b4), QColor(0xff7f0e), QColor(0x2ca02c), QColor(0xd62728),
                                       QColor(0x9467bd), QColor(0x8c564b), QColor(0xe377c2), QColor(0x17becf)};
    // The index wraps: series 8 reuses the colour of series 0.
    return colours[series % colours.size()];
}

void CompareChart::setSeries(const QStringList &codes, const QList<FieldTable::RowValues> &rows)
{
    // codes and rows pair up by index. The legend draws every code, and the bars use one value per
    // row.
    m_codes = codes;
    m_series.clear();
    for (const FieldTable::RowValues &values : rows) {
        QList<double> figures;
        for (const Figure &figure : CompareChart::figures())
            figures.append(figure.value(values));
        m_series.append(figures);
    }
    // Only schedules a repaint; painting happens later in paintEvent.
    update();
}

void CompareChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::white);
    const QFontMetrics metrics = painter.fontMetrics();
    // The legend: a swatch and the code of each aircraft, in one line.
    int x = 8;
    const int legendHeight = metrics.height() + 8;
    for (int s = 0; s < m_codes.size(); ++s) {
        // A 12-pixel swatch, centred on the text line.
        painter.fillRect(QRect(x, 4 + (metrics.height() - 12) / 2, 12, 12), colour(s));
        painter.setPen(Qt::black);
        painter.drawText(QPoint(x + 16, 4 + metrics.ascent()), m_codes[s]);
        // Advances by 16 for the swatch and its gap, then the code's width, then 18 before the
        // next entry.
        x += 16 + metrics.horizontalAdvance(m_codes[s]) + 18;
    }
    const int count = int(figures().size());
    // Nine figures: two rows of five where there is room, else three of three.
    const int columns = width() >= 750 ? 5 : 3;
    // Nine figures give (9 + 4) / 5 = 2 rows at five columns and 3 rows at three.
    const int rows = (count + columns - 1) / columns;
    const QRect area = rect().adjusted(4, legendHeight, -4, -4);
    // Integer division leaves any spare pixels unused at the right and bottom.
    const int cellWidth = area.width() / columns, cellHeight = area.height() / rows;
    for (int f = 0; f < count; ++f)
        paintFigure(painter, QRect(area.left() + (f % columns) * cellWidth, area.top() + (f / columns) * cellHeight,
                                   cellWidth, cellHeight).adjusted(4, 4, -4, -4), f);
}

void CompareChart::paintFigure(QPainter &painter, const QRect &area, int figure) const
{
    const QFontMetrics metrics = painter.fontMetrics();
    const Figure &shown = figures()[figure];
    painter.setPen(Qt::black);
    painter.drawText(QRect(area.left(), area.top(), area.width(), metrics.height()), Qt::AlignHCenter,
                     QStringLiteral("%1 (%2)").arg(shown.name, shown.unit));
    // min and max start at 0, so zero is always on the axis and all-positive bars rise from it.
    double max = 0, min = 0;
    for (const QList<double> &values : m_series) {
        max = std::max(max, values.value(figure));
        min = std::min(min, values.value(figure));
    }
    // The range is at least 1, so a figure that is flat or tiny still gets a step (a range of 1
    // gives 0.25). Example: max 730 and min 0 give step 200, top 800 and bottom 0.
    const double step = tickStep(std::max(max - min, 1.0));
    double top = std::ceil(max / step) * step;
    const double bottom = std::floor(min / step) * step;
    // Room above the highest bar for its value.
    if (top - max < (top - bottom) * 0.1)
        top += step;
    // The value axis on the left, with its tick labels.
    const int labelWidth = metrics.horizontalAdvance(shortNumber(top)) + 6;
    // The left edge leaves room for the wider of the top and bottom labels, plus 6 px. The top
    // edge leaves room for the title and half a line, so the highest tick label fits.
    const QRect plot(area.left() + std::max(labelWidth, metrics.horizontalAdvance(shortNumber(bottom)) + 6),
                     area.top() + metrics.height() + metrics.height() / 2 + 4, 0, 0);
    QRect bars = plot;
    bars.setRight(area.right());
    bars.setBottom(area.bottom() - metrics.height() - 2);
    // In a cell too small for bars only the title is drawn.
    if (bars.height() < 20 || bars.width() < 20)
        return;
    const auto yOf = [&](double value) {
        // Maps bottom to bars.bottom() and top to its top edge. With bottom 0, top 1000 and a 200
        // px plot, 400 sits 80 px up.
        return bars.bottom() - int((value - bottom) / (top - bottom) * bars.height());
    };
    // The half-step allowance keeps the top tick despite floating-point drift in the sum.
    for (double tick = bottom; tick <= top + step / 2; tick += step) {
        const int y = yOf(tick);
        painter.setPen(QColor(225, 225, 225));
        painter.drawLine(bars.left(), y, bars.right(), y);
        painter.setPen(QColor(90, 90, 90));
        painter.drawText(QRect(area.left(), y - metrics.height() / 2, bars.left() - area.left() - 4, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, shortNumber(tick));
    }
    painter.setPen(Qt::black);
    painter.drawLine(bars.bottomLeft(), bars.topLeft());
    // The zero line differs from the bottom edge only when some value is negative.
    painter.drawLine(bars.left(), yOf(0), bars.right(), yOf(0));
    const int n = int(m_series.size());
    if (n == 0)
        return;
    const int slot = bars.width() / n;
    // Each series gets an equal slot; its bar takes three quarters of the slot, but at least 4 px.
    const int barWidth = std::max(4, slot * 3 / 4);
    for (int s = 0; s < n; ++s) {
        const double value = m_series[s].value(figure);
        const int left = bars.left() + s * slot + (slot - barWidth) / 2;
        const int y = yOf(value), zero = yOf(0);
        // The bar runs from the zero line to the value in either direction, at least 1 px tall, so
        // a zero value still shows.
        painter.fillRect(QRect(left, std::min(y, zero), barWidth, std::max(1, std::abs(zero - y))), colour(s));
        // The value above the bar and the code below it, where they fit.
        const QString text = shortNumber(value);
        // Labels are left out when wider than their slot, so neighbouring bars' texts never
        // overlap.
        if (metrics.horizontalAdvance(text) <= slot) {
            painter.setPen(Qt::black);
            painter.drawText(QRect(bars.left() + s * slot, std::min(y, zero) - metrics.height(), slot, metrics.height()),
                             Qt::AlignHCenter | Qt::AlignBottom, text);
        }
        if (metrics.horizontalAdvance(m_codes.value(s)) <= slot) {
            painter.setPen(QColor(60, 60, 60));
            painter.drawText(QRect(bars.left() + s * slot, bars.bottom() + 2, slot, metrics.height()),
                             Qt::AlignHCenter | Qt::AlignTop, m_codes.value(s));
        }
    }
}
