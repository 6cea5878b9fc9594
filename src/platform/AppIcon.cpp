#include "platform/AppIcon.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

namespace lullet {

namespace {

QPixmap drawIcon(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;
  painter.setPen(QPen(QColor(20, 90, 50), s / 16));
  painter.setBrush(QColor(46, 160, 90));
  painter.drawEllipse(QRectF(s / 16, s / 16, s * 14 / 16, s * 14 / 16));
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawRoundedRect(QRectF(s * 0.34, s * 0.28, s * 0.11, s * 0.44), s / 40, s / 40);
  painter.drawRoundedRect(QRectF(s * 0.55, s * 0.28, s * 0.11, s * 0.44), s / 40, s / 40);
  return pixmap;
}

}  // namespace

QIcon appIcon() {
  QIcon icon;
  // What title bars, task bars and window switchers draw, up to 32 px at twice the scale. Every
  // size goes to the display server with every window (for a rest, one on each monitor); larger
  // views such as a launcher take the installed icon files instead.
  for (int size : {16, 22, 24, 32, 48, 64}) icon.addPixmap(drawIcon(size));
  return icon;
}

void InstallAppIcon() { QGuiApplication::setWindowIcon(appIcon()); }

}  // namespace lullet
