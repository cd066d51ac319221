#pragma once

#include <QString>

namespace panlink {

// The editor's masks are written in the panel tools' own notation ("!99:99;1;_": 9 an optional digit, 0 a
// required digit, A a letter or digit, c any character, a third section naming the blank). Qt spells masks
// differently, so each is translated once here; the literal words of a mask ("sek.", "dni") stay literal.
QString qtInputMask(const QString& mask);

// The value part of a masked text: the text before the mask's first literal word ("45 sek." gives "45").
QString maskedValue(const QString& text);

}  // namespace panlink
