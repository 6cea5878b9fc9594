#include "tray/TrayIcons.h"

#include "trayshell/TrayPicture.h"

#include <QImageReader>
#include <QPixmap>

namespace lullet {

QIcon lulletIcon(std::initializer_list<int> sizes) {
  QIcon icon;
  for (int size : sizes) {
    // Qt's own PNG reader, named outright: QIcon::addFile, or a reader left to detect the format,
    // loads every image format plugin to ask it first, for pictures shown only at a rest.
    QImageReader reader(QStringLiteral(":/lullet/tray/lullet-%1.png").arg(size), "png");
    reader.setAutoDetectImageFormat(false);
    icon.addPixmap(QPixmap::fromImage(reader.read()));
  }
  return icon;
}

QIcon lulletTrayIcon() { return lulletIcon({16, 22, 24, 32, 48, 64}); }

PropertyBag mainFormTrayProperties() {
  PropertyBag bag;
  bag.WriteProperty(QStringLiteral("intray"), true);
  bag.WriteProperty(QStringLiteral("trayicon"),
                    QVariant::fromValue(StoredPicture{picture_type::Icon, lulletTrayIcon()}));
  bag.WriteProperty(QStringLiteral("traytip"),
                    QStringLiteral("Corvane Software's Lullet Application"));
  return bag;
}

}  // namespace lullet
