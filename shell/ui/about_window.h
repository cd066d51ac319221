#pragma once

#include <QFrame>

namespace panlink {

// The about window, also the splash while the program starts: borderless, on top, centred on the main window.
// Any click or Escape closes it; dragging the picture moves it.
class TFormAbout : public QFrame {
    Q_OBJECT
public:
    explicit TFormAbout(QWidget* parent = nullptr);
    void showCentred(QWidget* over);

    // "1.00.028" from the version numbers; the build stamp "YYYY-MM-DD hh:mm:ss" gives date and time.
    static QString versionText(int major, int minor, int release, int build);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPoint dragStart_;
    bool dragged_ = false;
    bool pressed_ = false;
};

}  // namespace panlink
