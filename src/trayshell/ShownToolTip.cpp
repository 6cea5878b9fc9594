#include "trayshell/ShownToolTip.h"

#include <QApplication>
#include <QCursor>
#include <QToolTip>
#include <QWidget>

namespace lullet {

QString QtShownToolTip::text() const {
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}

void QtShownToolTip::replaceTrayTip(const QString& text) {
  // Qt's XEmbed tray icon is a top-level widget of its own class that shows its tooltip at the
  // pointer; shown again at the pointer for the same widget, the tooltip keeps its place and goes
  // away as before when the pointer leaves the icon.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->inherits("QSystemTrayIconSys") && widget->underMouse()) {
      QToolTip::showText(QCursor::pos(), text, widget);
      return;
    }
  }
}

}  // namespace lullet
