#pragma once

#include <QObject>
#include <QWidget>

#include <functional>

namespace lullet {

// While `holding()` is true, keeps `window` covering: above other windows and docks, full screen on
// its screen, back at once when minimised, unmapped or destroyed, raised again when another window
// covers it. While false, the window is left an ordinary window. Call refresh() when holding() may
// have changed. The keeper must not outlive the window; the window's owner keeps it (a member of
// the form).
class RestWindowKeeper : public QObject {
  Q_OBJECT

 public:
  RestWindowKeeper(QWidget& window, std::function<bool()> holding);

  void refresh();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void restore();

  QWidget& window_;
  std::function<bool()> holding_;
  bool held_ = false;
};

}  // namespace lullet
