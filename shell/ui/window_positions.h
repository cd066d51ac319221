#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

class QSettings;
class QWidget;

namespace panlink {

// Window positions, kept under "pos" in the settings: one 16-byte value per window, four signed 32-bit
// numbers (least significant byte first) top, left, width, height, named by the window's caption.
QByteArray encodeWindowPosition(const QRect& geometry);

// Where a stored position puts a window of the given size on a desktop of the given size: a top more than
// the desktop height minus 25 is replaced by the centred position (0 when the window is taller than the
// desktop), likewise the left; the stored size is taken only for resizable windows. Nothing for a value of
// the wrong size or all zeros.
std::optional<QRect> restoredWindowGeometry(const QByteArray& stored, const QSize& current,
                                            const QSize& desktop, bool resizable);

// The name a window's position is stored under: its caption, or its hint text when that contains the
// caption (compared in upper case).
QString windowPositionName(const QWidget& window);

// Stores a window's position unless it is maximised.
void saveWindowPosition(QSettings& settings, const QWidget& window);
// Restores it as above; the desktop is the screen the window is on.
void restoreWindowPosition(QSettings& settings, QWidget& window, bool resizable);

}  // namespace panlink
