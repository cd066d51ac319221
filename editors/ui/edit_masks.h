#pragma once

#include <QString>

namespace panlink {

// The editor's masks are written in the panel tools' own notation ("!99:99;1;_": 9 an optional digit, 0 a
// required digit, A a letter or digit, c any character, a third section naming the blank). Qt spells masks
// differently, so each is translated once here; the literal words of a mask ("sek.", "dni") stay literal.
QString qtInputMask(const QString& mask);

// A mask of nothing but "c" places ("cccccccccccccccc;1; " of the names) takes any character, the blank
// included; Qt's mask characters all refuse a typed blank, so such a field is a plain field of that many
// characters instead. Returns the number of places, or 0 for any other mask.
int freeTextLength(const QString& mask);

// A time typed with one hour digit ("7:30" from the mask "90:00") with its leading zero: the codec takes
// exactly two hour digits, the separator and two minute digits.
QString withTwoHourDigits(const QString& time);

// The value part of a masked text: the text before the mask's first literal word ("45 sek." gives "45").
QString maskedValue(const QString& text);

}  // namespace panlink
