#pragma once

#include "desktop/DesktopOverview.h"
#include "restscreen/OverviewHold.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

namespace lullet {

// While `holding()` is true, keeps the desktop's overview closed (see OverviewHold). Call
// refresh() when holding() may have changed; the overview is watched only while holding.
class OverviewKeeper : public QObject {
  Q_OBJECT

 public:
  OverviewKeeper(DesktopOverview& overview, std::function<bool()> holding);
  ~OverviewKeeper() override;
  OverviewKeeper(const OverviewKeeper&) = delete;
  OverviewKeeper& operator=(const OverviewKeeper&) = delete;

  void refresh();

 private:
  bool holds() const { return holding_ && holding_(); }
  void reported(bool open);
  void look();
  void lookIn(qint64 delayMs);

  DesktopOverview& overview_;
  std::function<bool()> holding_;
  OverviewHold hold_;
  QTimer lookTimer_;
  QElapsedTimer clock_;
  bool watching_ = false;
};

}  // namespace lullet
