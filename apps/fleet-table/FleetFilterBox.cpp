/*
 * Extends a line edit into the fleet filter box. It completes the word at the cursor with
 * candidates from FleetQuery, marks a parse error in red with a wavy underline sent as an
 * input-method event, and keeps a history of queries that parse, stored in the table settings.
 * Typing resets the history position and offers words again. Finishing an edit, Return or Escape
 * adds the text to the history. While the completer popup is visible, it gets the keys that choose
 * or close first.
 */
#include "apps/fleet-table/FleetFilterBox.h"

#include "apps/fleet-table/TableSettings.h"
#include "document/FleetQuery.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QSettings>
#include <QStringListModel>
#include <QTextCharFormat>

namespace {

const QString kHistoryKey = QStringLiteral("FleetTable/filterHistory");

} // namespace

FleetFilterBox::FleetFilterBox(QWidget *parent)
    : QLineEdit(parent)
    , m_completer(new QCompleter(this))
    , m_words(new QStringListModel(this))
{
    setObjectName(QStringLiteral("FleetFilter"));
    setClearButtonEnabled(true);
    // Not setCompleter(): that would replace the whole text, and a query
    // completes one word of it.
    m_completer->setObjectName(QStringLiteral("FleetFilterCompleter"));
    m_completer->setModel(m_words);
    // UnfilteredPopupCompletion shows the candidates exactly as given; completionAt has already
    // chosen them for the word at the cursor.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    // setWidget ties the popup to this box without taking over its text, as setCompleter would.
    m_completer->setWidget(this);
    connect(m_completer, qOverload<const QString &>(&QCompleter::activated), this, &FleetFilterBox::insertWord);
    connect(this, &QLineEdit::textEdited, this, [this] {
        // Any typing returns to the text being typed, so the next Up starts again from the newest
        // query.
        m_historyAt = -1;
        offerWords();
    });
    connect(this, &QLineEdit::editingFinished, this, [this] { remember(text()); });
    // A stored list longer than kHistorySize is cut on loading.
    m_history = tableSettings().value(kHistoryKey).toStringList().mid(0, kHistorySize);
}

void FleetFilterBox::offerWords()
{
    const FleetQuery::Completion completion = FleetQuery::completionAt(text(), cursorPosition());
    // A length of 0 means the cursor is in no word, so the popup is hidden even when candidates
    // exist.
    if (completion.candidates.isEmpty() || completion.length == 0) {
        m_completer->popup()->hide();
        return;
    }
    m_words->setStringList(completion.candidates);
    QRect at = cursorRect();
    // The popup's width is its widest candidate plus 24 pixels, placed at the cursor.
    at.setWidth(m_completer->popup()->sizeHintForColumn(0) + 24);
    m_completer->complete(at);
}

void FleetFilterBox::insertWord(const QString &word)
{
    // The word being typed where the cursor is now, as the query reads it.
    const FleetQuery::Completion completion = FleetQuery::completionAt(text(), cursorPosition());
    const QString now = text();
    // Only the word's span is replaced. Example: "ab cd" with start 3 and length 2, completed by
    // "cdef", becomes "ab cdef", with the cursor at 7.
    setText(now.left(completion.start) + word + now.mid(completion.start + completion.length));
    setCursorPosition(completion.start + int(word.size()));
}

void FleetFilterBox::markError(const QString &message, int at, int length)
{
    QPalette red = palette();
    red.setColor(QPalette::Text, Qt::red);
    setPalette(red);
    setToolTip(message);
    m_markedAt = at;
    // A zero-length fault still marks one character.
    m_markedLength = std::max(1, length);
    underline(m_markedAt, m_markedLength);
}

void FleetFilterBox::clearError()
{
    setPalette(QPalette());
    setToolTip(QString());
    // A clearing event is sent only when something was marked.
    if (m_markedLength > 0)
        underline(0, 0);
    m_markedAt = -1;
    m_markedLength = 0;
}

void FleetFilterBox::underline(int at, int length)
{
    // A line edit formats parts of its text only through an input method's
    // attributes, which count from the cursor.
    QTextCharFormat wavy;
    if (length > 0) {
        wavy.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        wavy.setUnderlineColor(Qt::red);
        wavy.setFontUnderline(true);
    }
    const int from = std::clamp(at, 0, int(text().size()));
    const int to = std::clamp(at + length, from, int(text().size()));
    // Past the end (a query cut short) the last character is marked.
    const int start = to > from || from == 0 ? from : from - 1;
    QList<QInputMethodEvent::Attribute> attributes{
        {QInputMethodEvent::TextFormat, start - cursorPosition(), length > 0 ? std::max(1, to - start) : 0, wavy}};
    QInputMethodEvent event(QString(), attributes);
    QCoreApplication::sendEvent(this, &event);
}

void FleetFilterBox::remember(const QString &query)
{
    const QString text = query.trimmed();
    // Only non-empty queries that parse are kept.
    if (text.isEmpty() || !FleetQuery::parse(text).ok())
        return;
    // The same query as the newest one leaves the history and the settings untouched.
    if (!m_history.isEmpty() && m_history.first() == text)
        return;
    // A repeat moves to the front: [a, b, c] remembering b becomes [b, a, c].
    m_history.removeAll(text);
    m_history.prepend(text);
    while (m_history.size() > kHistorySize)
        m_history.removeLast();
    tableSettings().setValue(kHistoryKey, m_history);
}

void FleetFilterBox::stepHistory(int step)
{
    // Up goes to older entries and Down to newer ones; -1 is the text being typed. Example: typing
    // "x" and pressing Up saves "x" and shows history[0], and Down shows "x" again.
    const int to = m_historyAt + step;
    if (to < -1 || to >= m_history.size())
        return;
    if (m_historyAt == -1)
        m_draft = text();
    m_historyAt = to;
    // setText does not emit textEdited, so walking the history keeps m_historyAt.
    setText(to == -1 ? m_draft : m_history[to]);
}

void FleetFilterBox::keyPressEvent(QKeyEvent *event)
{
    // While the list of words is shown, the completer offers each key to the
    // box first: the keys that choose a word or close the list are its own.
    if (m_completer->popup()->isVisible()) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Up:
        case Qt::Key_Down:
            // An ignored key goes on to the completer, which uses it to choose a word or close the
            // list.
            event->ignore();
            return;
        default:
            break;
        }
    }
    switch (event->key()) {
    case Qt::Key_Up:
        stepHistory(+1);
        return;
    case Qt::Key_Down:
        stepHistory(-1);
        return;
    case Qt::Key_Escape:
        // An abandoned query is remembered before it is cleared, so it can still be reached with
        // Up.
        remember(text());
        clear();
        emit left();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        remember(text());
        emit left();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}
