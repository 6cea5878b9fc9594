// The floor for the side-by-side benchmark: the least a Qt Widgets program with a tray icon and a
// countdown in its tooltip can cost. One icon, one 1 s timer that rewrites the tooltip, nothing
// else.
#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  QPixmap pixmap(22, 22);
  pixmap.fill(QColor(40, 120, 200));
  QSystemTrayIcon tray{QIcon(pixmap)};
  tray.show();
  int seconds = 30 * 60;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    seconds = seconds > 0 ? seconds - 1 : 30 * 60;
    tray.setToolTip(QStringLiteral("Rest in %1:%2")
                        .arg(seconds / 60)
                        .arg(seconds % 60, 2, 10, QLatin1Char('0')));
  });
  timer.start(1000);
  return app.exec();
}
