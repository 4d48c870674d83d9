#pragma once
// The words of a fleet query: names and values, quoted column labels,
// /regular expressions/, comparison operators, parentheses and the
// keywords and, or, not (also &&, ||, !). Blanks only separate.
#include <QList>
#include <QString>

namespace QueryTokens {

struct Token {
    enum class Kind { Word, Quoted, Regex, Compare, Open, Close, And, Or, Not, End };
    Kind kind = Kind::End;
    QString text;    // Word: as typed; Quoted: without quotes and escapes; Regex: the pattern; Compare: the operator
    QString options; // Regex: the letters after the closing slash
    int at = 0;      // where it starts in the query (0-based)
    int length = 0;  // how many characters it takes there
};

struct Tokens {
    QList<Token> list; // ends with an End token
    QString error;     // why the text makes no tokens; empty when it does
    int errorAt = -1;
    int errorLength = 0;
};

// The tokens of a query. A slash starts a regular expression only right
// after `~` or `!~`, so codes such as F/A1 stay words.
Tokens tokenize(const QString &text);

// The token as the user typed it, for messages: `max_speed`, `(`.
QString shownToken(const QString &query, const Token &token);

} // namespace QueryTokens
