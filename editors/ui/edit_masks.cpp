/*
 * Translates the editor's input masks from the panel tools' notation into Qt's and pulls values
 * out of masked text. qtInputMask rewrites each pattern character; freeTextLength finds masks of
 * only "c" places, which become plain fields. withTwoHourDigits and maskedValue tidy typed text
 * before it is stored.
 */
#include "editors/ui/edit_masks.h"

#include <QRegularExpression>
#include <QStringList>

namespace panlink {

// Section 0 is the pattern and section 2 names the blank; the result is the Qt pattern, ";" and
// one blank character, a space when none is named. Example: "!99:99;1;_" gives "00:00;_".
QString qtInputMask(const QString& mask) {
    const QStringList sections = mask.split(QLatin1Char(';'));
    const QString& pattern = sections.value(0);
    QString blank = sections.value(2);
    QString out;
    // Characters Qt reads as mask commands; any of them reaching the default branch is escaped so
    // it stays literal.
    static const QString qtSpecials = QStringLiteral("AaNnXx90Dd#HhBb><!{}[]\\");
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        switch (c.unicode()) {
            case '0':
                out += QLatin1Char('9');
                break;  // a required digit
            case '9':
                out += QLatin1Char('0');
                break;  // an optional digit
            case '#':
                out += QLatin1Char('#');
                break;
            case 'A':
                out += QLatin1Char('N');
                break;
            case 'a':
                out += QLatin1Char('n');
                break;
            case 'C':
                out += QLatin1Char('X');
                break;
            case 'c':
                out += QLatin1Char('x');
                break;
            case 'L':
                out += QLatin1Char('A');
                break;
            case 'l':
                out += QLatin1Char('a');
                break;
            case '>':
                out += QLatin1Char('>');
                break;
            case '<':
                out += QLatin1Char('<');
                break;
            case '!':
                break;
            // The escaped character is copied with its backslash, and a trailing lone backslash is
            // dropped.
            case '\\':
                if (i + 1 < pattern.size()) {
                    out += QLatin1Char('\\');
                    out += pattern[++i];
                }
                break;
            default:
                if (qtSpecials.contains(c))
                    out += QLatin1Char('\\');
                out += c;
        }
    }
    if (blank.isEmpty())
        blank = QStringLiteral(" ");
    return out + QLatin1Char(';') + blank.left(1);
}

// Counts only when every place is "c": "ccc;1; " gives 3, "cc0" gives 0.
int freeTextLength(const QString& mask) {
    const QString pattern = mask.section(QLatin1Char(';'), 0, 0);
    if (pattern.isEmpty())
        return 0;
    for (const QChar c : pattern) {
        if (c != QLatin1Char('c'))
            return 0;
    }
    return static_cast<int>(pattern.size());
}

QString withTwoHourDigits(const QString& time) {
    // Blanks around a single hour digit are allowed: " 7:30" becomes "07:30"; any other text comes
    // back unchanged.
    static const QRegularExpression oneDigitHour(QStringLiteral("^\\s*(\\d)\\s*:(\\d\\d)$"));
    const QRegularExpressionMatch match = oneDigitHour.match(time);
    if (!match.hasMatch())
        return time;
    return QLatin1Char('0') + match.captured(1) + QLatin1Char(':') + match.captured(2);
}

QString maskedValue(const QString& text) {
    // Trimming first keeps a leading blank from cutting the value to nothing.
    const QString trimmed = text.trimmed();
    const int blank = trimmed.indexOf(QLatin1Char(' '));
    return blank < 0 ? trimmed : trimmed.left(blank);
}

}  // namespace panlink
