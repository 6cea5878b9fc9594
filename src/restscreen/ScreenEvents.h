#pragma once

#include "restscreen/CoverPlan.h"

#include <QList>
#include <QObject>

namespace lullet {

// The monitors as the rest windows follow them: where each one is, which one is primary, and a
// signal for every change. The program's come from the window system (QtScreenEvents).
class ScreenEvents : public QObject {
  Q_OBJECT

 public:
  virtual QList<ScreenPlace> screens() const = 0;
  // An empty place (id 0) while there is no primary screen.
  virtual ScreenPlace primary() const = 0;

 signals:
  void screenAdded();
  void screenRemoved();
  void primaryChanged();
  // A screen moved or changed its size.
  void geometryChanged();
};

}  // namespace lullet
