#include "shell/ui/window_positions.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <QtEndian>

namespace panlink {

namespace {

constexpr int kPositionSize = 16;
// A stored edge this close to the bottom or right of the desktop would leave the window out of reach.
constexpr int kReachableMargin = 25;

const QString kGroup = QStringLiteral("pos");

int centred(int stored, int extent, int desktopExtent) {
    if (stored <= desktopExtent - kReachableMargin)
        return stored;
    return extent > desktopExtent ? 0 : (desktopExtent - extent) / 2;
}

}  // namespace

QByteArray encodeWindowPosition(const QRect& geometry) {
    QByteArray bytes(kPositionSize, '\0');
    const qint32 values[4] = {geometry.top(), geometry.left(), geometry.width(), geometry.height()};
    for (int i = 0; i < 4; ++i)
        qToLittleEndian<qint32>(values[i], bytes.data() + 4 * i);
    return bytes;
}

std::optional<QRect> restoredWindowGeometry(const QByteArray& stored, const QSize& current,
                                            const QSize& desktop, bool resizable) {
    if (stored.size() != kPositionSize || stored.count('\0') == kPositionSize)
        return std::nullopt;
    qint32 values[4];
    for (int i = 0; i < 4; ++i)
        values[i] = qFromLittleEndian<qint32>(stored.constData() + 4 * i);
    const QSize size = resizable && values[2] > 0 && values[3] > 0 ? QSize(values[2], values[3]) : current;
    const int top = centred(values[0], size.height(), desktop.height());
    const int left = centred(values[1], size.width(), desktop.width());
    return QRect(QPoint(left, top), size);
}

QString windowPositionName(const QWidget& window) {
    const QString caption = window.windowTitle();
    const QString hint = window.toolTip();
    if (!hint.isEmpty() && !caption.isEmpty() && hint.toUpper().contains(caption.toUpper()))
        return hint;
    return caption;
}

void saveWindowPosition(QSettings& settings, const QWidget& window) {
    if (window.isMaximized())
        return;
    const QString name = windowPositionName(window);
    if (name.isEmpty())
        return;
    settings.beginGroup(kGroup);
    // Kept as it is restored: the frame's position (what move() places) and the inner size (what resize()
    // takes). The inner geometry's top lies a title bar lower, which would move the window down each run.
    settings.setValue(name, encodeWindowPosition(QRect(window.pos(), window.size())));
    settings.endGroup();
}

void restoreWindowPosition(QSettings& settings, QWidget& window, bool resizable) {
    settings.beginGroup(kGroup);
    const QByteArray stored = settings.value(windowPositionName(window)).toByteArray();
    settings.endGroup();
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QSize desktop = screen ? screen->availableGeometry().size() : QSize(1366, 768);
    if (const auto geometry = restoredWindowGeometry(stored, window.size(), desktop, resizable)) {
        window.resize(geometry->size());
        window.move(geometry->topLeft());
    }
}

}  // namespace panlink
