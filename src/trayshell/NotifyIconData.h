#pragma once

#include <QtGlobal>

// The notification-area record and its numbers, as the tray control and the shell exchange them.
// Every value is 32 bits wide, so the record keeps its classic 8-bit size of 88 bytes.
namespace lullet {

using HWND = quint32;   // a window, as WindowRegistry hands them out; 0 is none
using HICON = quint32;  // a picture handle, as IconTable hands them out; 0 is none
using UINT = quint32;
using WPARAM = qint32;
using LPARAM = qint32;
using LRESULT = qint32;

// Shell_NotifyIconA's messages.
inline constexpr int NIM_ADD = 0;
inline constexpr int NIM_MODIFY = 1;
inline constexpr int NIM_DELETE = 2;

// Which members of the record a call carries.
inline constexpr UINT NIF_MESSAGE = 1;
inline constexpr UINT NIF_ICON = 2;
inline constexpr UINT NIF_TIP = 4;

// The message the notification area sends to the icon's window: wParam the icon's identifier,
// lParam the mouse message that happened over the icon.
inline constexpr UINT TrayCallbackMessage = 1125;

// Mouse messages, as they arrive in the callback's lParam.
inline constexpr LPARAM WM_MOUSEMOVE = 512;
inline constexpr LPARAM WM_LBUTTONDOWN = 513;
inline constexpr LPARAM WM_LBUTTONUP = 514;
inline constexpr LPARAM WM_LBUTTONDBLCLK = 515;
inline constexpr LPARAM WM_RBUTTONDOWN = 516;
inline constexpr LPARAM WM_RBUTTONUP = 517;
inline constexpr LPARAM WM_RBUTTONDBLCLK = 518;
inline constexpr LPARAM WM_MBUTTONDOWN = 519;

inline constexpr int kTipSize = 64;

// One icon's description. A caller zeroes it and fills only what the call names in uFlags; szTip
// holds 8-bit text in the system code page (Windows-1252), ended by a NUL within its 64 bytes.
struct NOTIFYICONDATA {
  quint32 cbSize = 0;
  HWND hWnd = 0;
  UINT uID = 0;
  UINT uFlags = 0;
  UINT uCallbackMessage = 0;
  HICON hIcon = 0;
  char szTip[kTipSize] = {};
};

inline constexpr quint32 kNotifyIconDataSize = 88;
static_assert(sizeof(NOTIFYICONDATA) == kNotifyIconDataSize);

}  // namespace lullet
