#include "startup/MenuChoices.h"

#include "startup/XdgConfigHome.h"

#include <QSettings>

namespace lullet {

namespace {

const QString kWarnBeforeRest = QStringLiteral("warnBeforeRest");

}  // namespace

MenuChoices::MenuChoices(QString path) : path_(std::move(path)) {
  const QSettings file(path_, QSettings::IniFormat);
  warnBeforeRest_ = file.value(kWarnBeforeRest, false).toBool();
}

QString MenuChoices::defaultPath() {
  return xdgConfigHome() + QStringLiteral("/lullet/lullet.conf");
}

bool MenuChoices::setWarnBeforeRest(bool warn) {
  warnBeforeRest_ = warn;
  // QSettings writes the file whole through a temporary one, and makes its folder.
  QSettings file(path_, QSettings::IniFormat);
  file.setValue(kWarnBeforeRest, warn);
  file.sync();
  return file.status() == QSettings::NoError;
}

}  // namespace lullet
