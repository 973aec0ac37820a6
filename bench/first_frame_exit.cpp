// Benchmark hook, linked only into the start-up benchmark's programs: the
// process ends as soon as its first window has been painted and that painting
// has reached the X server, so that the processor time and the instructions
// of a run are those of the start-up up to the first complete frame.
//
// Qt paints a whole window (children included) into its backing store and
// flushes it in one go after the first expose; a zero timer started by the
// window's first paint event runs after that flush. sync() then waits until
// the server has handled every request, and _exit skips the shut-down, which
// is not part of the start-up.

#include <unistd.h>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

namespace {

class FirstFrameExit : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!armed_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
      armed_ = true;
      QTimer::singleShot(0, [] {
        QGuiApplication::sync();
        _exit(0);
      });
    }
    return false;
  }

 private:
  bool armed_ = false;
};

void Install() { qApp->installEventFilter(new FirstFrameExit); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Install)
