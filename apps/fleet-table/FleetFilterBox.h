#pragma once
// The fleet table's filter box (FleetFilter): a query as the fleet query
// language reads it. It offers field names, keywords, labels and units for
// the word being typed, marks a query that does not parse (red text, the
// part at fault underlined, the reason as its tooltip), and keeps the last
// queries that parsed, reached with Up and Down and remembered between runs.
//
// Return keeps the filter and Escape clears it; both leave the box, and the
// window gives the focus back to the table.
#include <QLineEdit>
#include <QStringList>

class QCompleter;
class QStringListModel;

class FleetFilterBox : public QLineEdit
{
    Q_OBJECT
public:
    static constexpr int kHistorySize = 10;

    explicit FleetFilterBox(QWidget *parent = nullptr);

    // Marks the box for a query that does not parse: message is the
    // reason, at and length the characters at fault (0-based).
    void markError(const QString &message, int at, int length);
    void clearError();
    // The characters marked: start and length; length 0 when none.
    std::pair<int, int> markedRange() const { return {m_markedAt, m_markedLength}; }

    // The queries that parsed, newest first; adds one (an empty query or
    // one that does not parse is not kept).
    const QStringList &history() const { return m_history; }
    void remember(const QString &query);

    QCompleter *wordCompleter() const { return m_completer; }

signals:
    // Return or Escape: the user is done with the filter.
    void left();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void offerWords();
    void insertWord(const QString &word);
    void stepHistory(int step);
    void underline(int at, int length);

    QCompleter *m_completer;
    QStringListModel *m_words;
    QStringList m_history;
    int m_historyAt = -1; // the entry shown, -1 for the text being typed
    QString m_draft;      // that text, while the history is walked
    int m_markedAt = -1;
    int m_markedLength = 0;
};
