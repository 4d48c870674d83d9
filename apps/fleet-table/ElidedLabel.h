#pragma once
// A one-line label that never widens its window: when its text is longer
// than the room it has, it shows the start of it with "…" and the whole
// text as its tooltip. text() is always the whole text.
#include <QLabel>

class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
};
