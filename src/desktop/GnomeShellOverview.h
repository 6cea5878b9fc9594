#pragma once

#include "desktop/DesktopOverview.h"

#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace lullet {

// GNOME Shell's overview, reached as any program may on the session bus: the shell's
// OverviewActive property, read, watched through PropertiesChanged and set to close it. Where no
// GNOME Shell runs, nothing answers and nothing is reported.
class GnomeShellOverview final : public QObject, public DesktopOverview {
  Q_OBJECT

 public:
  GnomeShellOverview() = default;
  ~GnomeShellOverview() override;

  void watch(std::function<void(bool open)> changed) override;
  void unwatch() override;
  void close() override;

 private slots:
  void propertiesChanged(const QString& interface, const QVariantMap& changed,
                         const QStringList& invalidated);

 private:
  void read();

  std::function<void(bool)> changed_;
  bool connected_ = false;
};

}  // namespace lullet
