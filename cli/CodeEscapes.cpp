/*
 * Turns a plane code into one printable line and back: escapeCode writes a backslash, tab,
 * newline, NUL and every other character below 0x20 or equal to 0x7f as an escape, and
 * unescapeCode reads those escapes back, so unescapeCode(escapeCode(c)) gives c again.
 */
#include "cli/CodeEscapes.h"

namespace Cli {
namespace {

bool isHex(QChar c)
{
    // toLower lets \xNN take hex digits in either case, though escapeCode writes them in lower
    // case only.
    return (c >= u'0' && c <= u'9') || (c.toLower() >= u'a' && c.toLower() <= u'f');
}

} // namespace

QString escapeCode(const QString &code)
{
    QString text;
    for (const QChar c : code) {
        if (c == u'\\')
            text += QStringLiteral("\\\\");
        else if (c == u'\t')
            text += QStringLiteral("\\t");
        else if (c == u'\n')
            text += QStringLiteral("\\n");
        else if (c == QChar(0))
            text += QStringLiteral("\\0");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            text += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            text += c;
    }
    return text;
}

std::optional<QString> unescapeCode(const QString &text)
{
    // Past the end this gives a null QChar, so a text ending in "\" or "\x4" matches no escape and
    // is refused.
    const auto at = [&text](qsizetype i) { return i < text.size() ? text[i] : QChar(); };
    QString code;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\') {
            code += text[i];
            continue;
        }
        const QChar next = at(++i);
        if (next == u'\\')
            code += u'\\';
        else if (next == u't')
            code += u'\t';
        else if (next == u'n')
            code += u'\n';
        else if (next == u'0')
            code += QChar(0);
        else if (next == u'x' && isHex(at(i + 1)) && isHex(at(i + 2))) {
            code += QChar(text.mid(i + 1, 2).toUShort(nullptr, 16));
            i += 2;
        } else
            return std::nullopt;
    }
    return code;
}

} // namespace Cli
