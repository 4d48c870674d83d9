/*
 * Thin helpers over Qt controls: a label that reports caption changes and clicks, setters that
 * skip equal values, quiet deselection and selection, key and click hooks, and a string-list view.
 * Each hook attaches an event-filter object to the watched widget that runs a handler and then
 * lets the event through, so onKeyPress, onEnter and onClick only observe. onEnter is built on
 * onKeyPress, which turns each key press into a character code with charCode and ignores keys that
 * give 0. setListTexts casts the model to QStringListModel, so it needs a view made by
 * makeTextList.
 */
#include "editors/Controls.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEvent>
#include <QKeyEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QMouseEvent>

CaptionLabel::CaptionLabel(const QString &caption, QWidget *parent)
    : QLabel(caption, parent)
{
}

void CaptionLabel::setCaption(const QString &caption)
{
    // The early return keeps captionChanged from firing for an equal caption, so its handlers see
    // only real changes.
    if (text() == caption)
        return;
    setText(caption);
    emit captionChanged(caption);
}

void CaptionLabel::setClickable(bool clickable)
{
    m_clickable = clickable;
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The focus policy lets a clickable label take the keyboard focus that keyPressEvent needs; a
    // plain label takes none.
    setFocusPolicy(clickable ? Qt::StrongFocus : Qt::NoFocus);
}

void CaptionLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the label counts as no click, so a press dragged off the label is dropped.
    if (m_clickable && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void CaptionLabel::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (m_clickable && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

void setBoxText(QLineEdit *box, const QString &text)
{
    if (box->text() != text)
        box->setText(text);
}

void deselectAll(QButtonGroup *group)
{
    QAbstractButton *checked = group->checkedButton();
    if (!checked)
        return;
    group->setExclusive(false);
    checked->setChecked(false);
    group->setExclusive(true);
}

namespace {

// Sees events of one widget before the widget does; never consumes them.
class EventHook : public QObject
{
public:
    EventHook(QWidget *target, std::function<void(QEvent *)> handler)
        : QObject(target)
        , m_handler(std::move(handler))
    {
        // The hook is a child of the target, so it is deleted with it and needs no other owner.
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        m_handler(event);
        // Returning false lets every event reach the widget after the handler has seen it.
        return false;
    }

private:
    std::function<void(QEvent *)> m_handler;
};

int charCode(const QKeyEvent *event)
{
    // Return and the keypad Enter both give kEnterCode (13).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return kEnterCode;
    // Tab moves the focus and Delete edits without typing a character,
    // although both come with a control character as their text.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab || event->key() == Qt::Key_Delete)
        return 0;
    const QString text = event->text();
    // Keys with no text, such as arrows or a modifier alone, give 0 and so call no handler;
    // otherwise the first UTF-16 unit of the text is the code.
    return text.isEmpty() ? 0 : text.at(0).unicode();
}

} // namespace

void onKeyPress(QWidget *box, std::function<void(int)> handler)
{
    new EventHook(box, [handler = std::move(handler)](QEvent *event) {
        // Like a key-press notification, only keys that type a character
        // (Enter and Backspace included) count.
        if (event->type() != QEvent::KeyPress)
            return;
        const int code = charCode(static_cast<QKeyEvent *>(event));
        if (code != 0)
            handler(code);
    });
}

void onEnter(QWidget *box, std::function<void()> handler)
{
    onKeyPress(box, [handler = std::move(handler)](int code) {
        if (code == kEnterCode)
            handler();
    });
}

void onClick(QWidget *box, std::function<void()> handler)
{
    new EventHook(box, [handler = std::move(handler)](QEvent *event) {
        // Unlike CaptionLabel, any left-button release delivered to the widget counts, wherever
        // the pointer is.
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            handler();
    });
}

QListView *makeTextList(const QString &name, QWidget *parent)
{
    auto *list = new QListView(parent);
    list->setObjectName(name);
    // The model is a child of the view, so it is deleted with it.
    list->setModel(new QStringListModel(list));
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setUniformItemSizes(true);
    return list;
}

void setListTexts(QListView *list, const QStringList &texts)
{
    // The cast holds only for a view made by makeTextList.
    static_cast<QStringListModel *>(list->model())->setStringList(texts);
}

QString listText(const QListView *list, int row)
{
    // A row outside the model gives an invalid index, whose data converts to an empty string.
    return list->model()->index(row, 0).data().toString();
}

int selectedRow(const QAbstractItemView *list)
{
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    // At most one row is selected in single selection; if there are more, the first is taken.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void selectRowQuietly(QAbstractItemView *list, int row)
{
    // With the selection model's signals blocked the view is not told of the change, so its
    // viewport is repainted by hand at the end.
    const QSignalBlocker blocker(list->selectionModel());
    list->clearSelection();
    // A negative row only clears the selection; the current index stays where it was.
    if (row >= 0)
        list->setCurrentIndex(list->model()->index(row, 0));
    list->viewport()->update();
}
