#include "tray/mSysTray.h"

#include "tray/cSysTray.h"

namespace lullet {

void TrayRouting::installTrayWindowProc(HWND hWnd, cSysTray* control) {
  PreviousWndProc_ = windows_.SetWindowLongA(
      hWnd, GWL_WNDPROC, [this](HWND window, UINT uMsg, WPARAM wParam, LPARAM lParam) {
        return TrayWindowProc(window, uMsg, wParam, lParam);
      });
  windows_.SetWindowLongA(hWnd, GWL_USERDATA, control);
}

void TrayRouting::restorePreviousWndProc(HWND hWnd) {
  windows_.SetWindowLongA(hWnd, GWL_WNDPROC, PreviousWndProc_);
}

LRESULT TrayRouting::TrayWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == TrayCallbackMessage) {
    // A borrowed pointer for this one call; the control restores the procedure before it goes.
    auto* control = static_cast<cSysTray*>(windows_.GetWindowLongA(hWnd, GWL_USERDATA));
    if (control) control->HandleTrayMessage(lParam, wParam);
  }
  // A copy: the event's handler may have turned the icon off and on again meanwhile.
  const WindowProc previous = PreviousWndProc_;
  return CallWindowProcA(previous, hWnd, uMsg, wParam, lParam);
}

}  // namespace lullet
