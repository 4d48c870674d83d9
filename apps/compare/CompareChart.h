#pragma once
// The compare window's chart: the key figures of the chosen aircraft in
// readable units, one small bar group per figure, each on its own axis
// (a speed in kph and a gun count share no scale), a bar per aircraft in
// its legend colour. Painted here: nine bar groups need no chart library.
#include "record/FieldTable.h"

#include <QStringList>
#include <QWidget>

class CompareChart : public QWidget
{
    Q_OBJECT
public:
    struct Figure {
        QString name; // "Max speed"
        QString unit; // "kph"
        double (*value)(const FieldTable::RowValues &rows);
    };
    static const QList<Figure> &figures();

    explicit CompareChart(QWidget *parent = nullptr);

    // One series per aircraft: its code and its values of figures(), in order.
    void setSeries(const QStringList &codes, const QList<FieldTable::RowValues> &rows);
    const QStringList &codes() const { return m_codes; }
    const QList<QList<double>> &series() const { return m_series; }
    static QColor colour(int series);

    QSize sizeHint() const override { return {600, 420}; }
    QSize minimumSizeHint() const override { return {480, 300}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintFigure(QPainter &painter, const QRect &area, int figure) const;

    QStringList m_codes;
    QList<QList<double>> m_series;
};
