#include "tray/TrayMenu.h"

namespace lullet {

namespace {

bool ask(const std::function<bool()>& state) { return state && state(); }

template <typename... Args>
void run(const std::function<void(Args...)>& action, Args... args) {
  if (action) action(args...);
}

}  // namespace

QList<ContextMenuItem> TrayMenu::items() const {
  return {
      {ShowWindow, QStringLiteral("Show Lullet")},
      {RestNow, QStringLiteral("Rest now")},
      {},
      {WarnBeforeRest, QStringLiteral("Warn a minute before each rest"), true,
       ask(a_.warnBeforeRest)},
      {StartAtLogin, QStringLiteral("Start Lullet at login"), true, ask(a_.startAtLogin)},
      {},
      {Exit, QStringLiteral("Exit")},
  };
}

void TrayMenu::choose(int id) {
  switch (id) {
    case ShowWindow:
      run(a_.showWindow);
      break;
    case RestNow:
      run(a_.restNow);
      break;
    case WarnBeforeRest:
      run(a_.setWarnBeforeRest, !ask(a_.warnBeforeRest));
      break;
    case StartAtLogin:
      run(a_.setStartAtLogin, !ask(a_.startAtLogin));
      break;
    case Exit:
      run(a_.exit);
      break;
    default:
      break;
  }
}

ContextMenu TrayMenu::contextMenu() {
  return ContextMenu{[this] { return items(); }, [this](int id) { choose(id); }};
}

}  // namespace lullet
