#pragma once

#include <functional>

namespace lullet {

// A desktop shell's overview of windows and workspaces (GNOME Shell's, opened with the Super key),
// which shows every window as a thumbnail with the shell's panels, search and menus around them:
// open during a protected rest, it puts the rest aside.
class DesktopOverview {
 public:
  virtual ~DesktopOverview() = default;

  // Starts reporting whether the overview is open: once as soon as that is known, then on each
  // change. A desktop without such an overview reports nothing.
  virtual void watch(std::function<void(bool open)> changed) = 0;
  // Stops reporting.
  virtual void unwatch() = 0;
  // Asks the shell to close the overview.
  virtual void close() = 0;
};

}  // namespace lullet
