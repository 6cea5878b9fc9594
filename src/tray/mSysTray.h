#pragma once

#include "trayshell/ShellNotifyIcon.h"

namespace lullet {

class cSysTray;

// The module mSysTray: while a tray control's icon is shown, TrayWindowProc stands in front of the
// control window's own procedure, hands the icon's callbacks to the control and passes every
// message on. One instance serves the whole program, owned where the program is put together; it
// holds the one replaced procedure, so one control at a time may show its icon.
class TrayRouting {
 public:
  explicit TrayRouting(WindowRegistry& windows) : windows_(windows) {}
  TrayRouting(const TrayRouting&) = delete;
  TrayRouting& operator=(const TrayRouting&) = delete;

  // Puts TrayWindowProc on the window, keeping the procedure it replaces, and the control into the
  // window's user-data slot. Before the add, so the first callback finds the control.
  void installTrayWindowProc(HWND hWnd, cSysTray* control);
  // Puts the replaced procedure back; the user-data slot keeps the control, unread.
  void restorePreviousWndProc(HWND hWnd);

  LRESULT TrayWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

  // The procedure the last install replaced; empty before the first, kept after a restore.
  const WindowProc& PreviousWndProc() const { return PreviousWndProc_; }

 private:
  WindowRegistry& windows_;
  WindowProc PreviousWndProc_;
};

}  // namespace lullet
