#include "tray/TrayIcons.h"

#include "platform/tray/TrayPicture.h"

namespace lullet {

QIcon lulletTrayIcon() {
  QIcon icon;
  for (int size : {16, 22, 24, 32, 48, 64}) {
    icon.addFile(QStringLiteral(":/lullet/tray/lullet-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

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
