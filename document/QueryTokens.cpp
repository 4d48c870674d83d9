/*
 * Splits a query string into tokens in one left-to-right pass. It skips blanks, picks each token's
 * kind from its first characters, and closes the list with an End token at the text's length. The
 * only context carried from one token to the next is the previous token: a slash starts a pattern
 * only when that token is a comparison ending in `~`. An unclosed quote or pattern empties the
 * list and records a message with the span to highlight. shownToken turns a token back into the
 * characters it covered, for messages.
 */
#include "document/QueryTokens.h"

namespace QueryTokens {
namespace {

using Kind = Token::Kind;

// A word stops at a blank, a parenthesis, a comparison or negation character, or a quote, so
// "speed>300" splits into speed, >, 300. A single & or | stays inside the word, as in "A&B"; a
// slash does too.
bool endsWord(const QString &text, int i)
{
    const QChar c = text[i];
    if (c.isSpace() || QStringView(u"()<>=!~\"").contains(c))
        return true;
    // "&&" and "||" end a word; one & or | does not.
    return (c == u'&' || c == u'|') && i + 1 < text.size() && text[i + 1] == c;
}

// Matching is case-insensitive, so "AND" and "Or" become operators, while a word such as "andy"
// stays a Word.
Kind keyword(const QString &word)
{
    const QString lower = word.toLower();
    if (lower == u"and")
        return Kind::And;
    if (lower == u"or")
        return Kind::Or;
    if (lower == u"not")
        return Kind::Not;
    return Kind::Word;
}

} // namespace

Tokens tokenize(const QString &text)
{
    Tokens tokens;
    // Clearing the list means a failure never returns partial tokens. errorAt is 0-based like
    // Token::at, while the message counts from 1.
    const auto fail = [&tokens](int at, int length, const QString &message) {
        tokens.error = message;
        tokens.errorAt = at;
        tokens.errorLength = length;
        tokens.list.clear();
        return tokens;
    };
    const int size = int(text.size());
    int i = 0;
    while (true) {
        while (i < size && text[i].isSpace())
            ++i;
        Token token;
        token.at = i;
        // The End token is appended with at equal to the text's size and length 0.
        if (i == size) {
            tokens.list.append(token);
            return tokens;
        }
        const QStringView rest = QStringView(text).mid(i);
        // True when the previous token is `~` or `!~`.
        const bool afterMatch = !tokens.list.isEmpty() && tokens.list.last().kind == Kind::Compare
                                && tokens.list.last().text.endsWith(u'~');
        if (afterMatch && rest.startsWith(u'/')) {
            // A pattern runs to the next slash not escaped by a backslash.
            int end = i + 1;
            // A backslash skips the character after it, so "\/" does not close the pattern. When
            // the text ends in a backslash, end can pass size by one, which the >= test below
            // still catches.
            while (end < size && text[end] != u'/')
                end += text[end] == u'\\' ? 2 : 1;
            if (end >= size)
                return fail(i, size - i, QStringLiteral("the regular expression at %1 has no closing `/`.").arg(i + 1));
            token.kind = Kind::Regex;
            // Escapes stay in the pattern: "~/a\/b/i" gives the text a\/b and the options i.
            token.text = text.mid(i + 1, end - i - 1);
            int after = end + 1;
            // Only letters directly after the closing slash are options, so "/x/i)" gives the
            // options i, and `)` becomes the next token.
            while (after < size && text[after].isLetter())
                ++after;
            token.options = text.mid(end + 1, after - end - 1);
            i = after;
        } else if (rest.startsWith(u'"')) {
            // A quoted label or value; \" and \\ stand for " and \.
            int end = i + 1;
            // A backslash is dropped and the character after it is taken literally, so "a\"b"
            // gives a"b. A backslash cannot escape a missing closing quote: the loop still runs
            // off the end.
            while (end < size && text[end] != u'"') {
                if (text[end] == u'\\' && end + 1 < size)
                    ++end;
                token.text += text[end++];
            }
            if (end >= size)
                return fail(i, size - i, QStringLiteral("the quote at %1 is never closed: add `\"`.").arg(i + 1));
            token.kind = Kind::Quoted;
            i = end + 1;
        } else if (rest.startsWith(u'(') || rest.startsWith(u')')) {
            token.kind = rest.startsWith(u'(') ? Kind::Open : Kind::Close;
            i += 1;
        } else if (rest.startsWith(u"&&") || rest.startsWith(u"||")) {
            token.kind = rest.startsWith(u'&') ? Kind::And : Kind::Or;
            i += 2;
        } else if (rest.startsWith(u"<=") || rest.startsWith(u">=") || rest.startsWith(u"!=") || rest.startsWith(u"!~")) {
            token.kind = Kind::Compare;
            token.text = rest.left(2).toString();
            i += 2;
        } else if (rest.startsWith(u'<') || rest.startsWith(u'>') || rest.startsWith(u'=') || rest.startsWith(u'~')) {
            token.kind = Kind::Compare;
            token.text = rest.left(1).toString();
            i += 1;
        } else if (rest.startsWith(u'!')) {
            token.kind = Kind::Not;
            i += 1;
        } else {
            // Every character that ends a word was handled by an earlier branch, so this word
            // holds at least one character and the loop always advances.
            int end = i;
            while (end < size && !endsWord(text, end))
                ++end;
            token.text = text.mid(i, end - i);
            token.kind = keyword(token.text);
            i = end;
        }
        // The length counts quotes, escapes, slashes and options, so shownToken reproduces them;
        // "\"a b\"" has length 5 and the text a b.
        token.length = i - token.at;
        tokens.list.append(token);
    }
}

// at and length index the string that was tokenized, so the same query must be passed here.
QString shownToken(const QString &query, const Token &token)
{
    if (token.kind == Kind::End)
        return QStringLiteral("the end");
    return QStringLiteral("`%1`").arg(query.mid(token.at, token.length));
}

} // namespace QueryTokens
