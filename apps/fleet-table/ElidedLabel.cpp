/*
 * Draws the label's text cut to its width with a trailing ellipsis, and shows the whole text as a
 * tooltip only while it is cut. A small minimum size hint lets layouts shrink the label below its
 * text.
 */
#include "apps/fleet-table/ElidedLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

QSize ElidedLabel::minimumSizeHint() const
{
    // Room for four digits and an ellipsis; the height stays QLabel's own.
    return {fontMetrics().horizontalAdvance(QStringLiteral("0000 …")), QLabel::minimumSizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect room = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
    style()->drawItemText(&painter, room, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
}

bool ElidedLabel::event(QEvent *event)
{
    // The whole text as the tooltip, only while part of it is hidden.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        // A tooltip set explicitly is left to QLabel. With none set, the event is consumed even
        // when the text fits, so nothing is shown then.
        if (fontMetrics().horizontalAdvance(text()) > contentsRect().width())
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(event);
}
