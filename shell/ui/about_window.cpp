/*
 * Builds the about window that also serves as the start-up splash: a frameless, always-on-top
 * frame stacking a painted mark, the program description, the version line and the compile-time
 * build stamp. showCentred sizes the frame and centres it on another window before showing it. The
 * mouse handlers share pressed_, dragged_ and dragStart_, so a press followed by movement drags
 * the window and a press released without movement closes it.
 */
#include "shell/ui/about_window.h"

#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#ifndef PANLINK_VERSION_MAJOR
// These numbers apply only when the build defines none; with them versionText gives "0.10.000".
#define PANLINK_VERSION_MAJOR 0
#define PANLINK_VERSION_MINOR 1
#define PANLINK_VERSION_PATCH 0
#define PANLINK_VERSION_BUILD 0
#endif

namespace panlink {

namespace {

// The picture of the window: the program's mark, drawn when the window paints, so it needs no image file
// and a splash closed before it ever painted costs nothing.
class Mark : public QWidget {
public:
    explicit Mark(QWidget* parent) : QWidget(parent) { setFixedSize(360, 90); }

protected:
    // Repainted in full on every paint event within the fixed 360 by 90 area: the background, then
    // a circle of radius 28 at 45,45 with two strokes from its centre, then the name in the 260
    // pixels to its right.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 51, 102));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(255, 204, 0), 4));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPoint(45, 45), 28, 28);
        painter.drawLine(45, 24, 45, 45);
        painter.drawLine(45, 45, 60, 55);
        QFont font = painter.font();
        font.setPointSize(26);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(90, 0, 260, 90), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Panlink"));
    }
};

}  // namespace

QString TFormAbout::versionText(int major, int minor, int release, int build) {
    // Minor and release are joined with no dot between them, and only build is padded, to three
    // digits with leading zeros: major 2, minor 3, release 1 and build 7 give "2.31.007".
    return QStringLiteral("%1.%2%3.%4")
        .arg(major)
        .arg(minor)
        .arg(release)
        .arg(build, 3, 10, QLatin1Char('0'));
}

TFormAbout::TFormAbout(QWidget* parent)
    : QFrame(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("TFormAbout"));
    setWindowTitle(tr("O programie..."));
    setFrameShape(QFrame::Box);
    setLineWidth(2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new Mark(this));
    auto* description = new QLabel(
        tr("Program serwisowy do odczytu, edycji i zapisu konfiguracji central alarmowych Tarn, Mira i Vela "
           "oraz modułu GSM Gatra, kontrolera Hubra i odbiorników Radex."),
        this);
    description->setWordWrap(true);
    layout->addWidget(description);
    const QString version = versionText(PANLINK_VERSION_MAJOR, PANLINK_VERSION_MINOR, PANLINK_VERSION_PATCH,
                                        PANLINK_VERSION_BUILD);
    auto* versionLabel = new QLabel(tr("Wersja: ") + version + QLatin1Char(' '), this);
    if (version.contains(QLatin1String("beta")))
        versionLabel->setStyleSheet(QStringLiteral("color: fuchsia"));
    layout->addWidget(versionLabel);
    // The build stamp of this file's compilation: "Mmm dd yyyy" and "hh:mm:ss".
    const QDate date =
        QLocale::c().toDate(QString::fromLatin1(__DATE__).simplified(), QStringLiteral("MMM d yyyy"));
    // __DATE__ pads a day below ten with a space, which simplified collapses so the single-d
    // pattern parses. The C locale lets the English month name parse whatever the user's locale
    // is, and the date is shown in ISO form.
    auto* build = new QLabel(
        QStringLiteral("Orvex  %1        %2").arg(date.toString(Qt::ISODate), QString::fromLatin1(__TIME__)),
        this);
    layout->addWidget(build);
    adjustSize();
}

void TFormAbout::showCentred(QWidget* over) {
    // Sizing first makes rect() the final size, so moving by the difference of the centres lands
    // this window's centre on the other's frame centre; with no window given it shows where it
    // already is.
    adjustSize();
    if (over) {
        const QRect frame = over->frameGeometry();
        move(frame.center() - rect().center());
    }
    show();
    raise();
}

void TFormAbout::mousePressEvent(QMouseEvent* event) {
    pressed_ = true;
    dragged_ = false;
    // The press point is kept relative to the window's top-left corner so that the move handler
    // keeps that offset while dragging.
    dragStart_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void TFormAbout::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_)
        return;
    // Any movement with the button down counts as a drag, so the release that follows does not
    // close the window.
    dragged_ = true;
    move(event->globalPosition().toPoint() - dragStart_);
}

void TFormAbout::mouseReleaseEvent(QMouseEvent*) {
    pressed_ = false;
    if (!dragged_)
        close();
}

void TFormAbout::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QFrame::keyPressEvent(event);
}

}  // namespace panlink
