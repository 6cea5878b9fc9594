#pragma once

#include "trayshell/NotifyIconData.h"

#include <QIcon>
#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <memory>

// What the tray control needs of the desktop, in the shape it has always used: windows with a
// replaceable procedure and a user-data slot that messages are sent to, picture handles, and
// Shell_NotifyIconA. The desktop (ShellNotifyIcon) owns its windows and its handle table, so there
// are no process-wide tables.
namespace lullet {

// A window procedure: hWnd, message, wParam, lParam; the result goes back to the sender.
using WindowProc = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

// What a window does with a message nobody else handles: nothing.
LRESULT DefWindowProcA(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

// Calls `procedure` with the message unchanged and returns its result; an empty procedure (never
// installed) answers 0.
LRESULT CallWindowProcA(const WindowProc& procedure, HWND hWnd, UINT uMsg, WPARAM wParam,
                        LPARAM lParam);

// The slots of a window that SetWindowLongA and GetWindowLongA reach. Each index is its own type,
// so a slot can only be given a value of its kind.
struct WindowProcIndex {
  static constexpr int value = -4;
};
struct UserDataIndex {
  static constexpr int value = -21;
};
inline constexpr WindowProcIndex GWL_WNDPROC{};
inline constexpr UserDataIndex GWL_USERDATA{};

// One window: its current procedure and its user-data slot (a borrowed pointer: the window
// neither owns nor counts what it points to).
class ControlWindow {
 public:
  ControlWindow(HWND handle, WindowProc procedure)
      : handle_(handle), procedure_(std::move(procedure)) {}

  HWND handle() const { return handle_; }
  const WindowProc& procedure() const { return procedure_; }
  // Installs `procedure` and returns the one it replaced.
  WindowProc replaceProcedure(WindowProc procedure);
  void* userData() const { return userData_; }
  // Sets the slot and returns what it held.
  void* replaceUserData(void* value);

 private:
  HWND handle_;
  WindowProc procedure_;
  void* userData_ = nullptr;
};

// The windows of one desktop, by handle. Handles are never 0 and are not reused while the
// registry lives, so a stale handle finds no window instead of someone else's.
class WindowRegistry {
 public:
  WindowRegistry() = default;
  WindowRegistry(const WindowRegistry&) = delete;
  WindowRegistry& operator=(const WindowRegistry&) = delete;

  HWND createWindow(WindowProc procedure = DefWindowProcA);
  void destroyWindow(HWND hWnd);
  bool IsWindow(HWND hWnd) const { return windows_.count(hWnd) != 0; }

  // Each returns the slot's previous value; on a handle that is no window nothing changes and the
  // result is empty.
  WindowProc SetWindowLongA(HWND hWnd, WindowProcIndex index, WindowProc procedure);
  void* SetWindowLongA(HWND hWnd, UserDataIndex index, void* value);
  WindowProc GetWindowLongA(HWND hWnd, WindowProcIndex index) const;
  void* GetWindowLongA(HWND hWnd, UserDataIndex index) const;

  // Delivers a message through the window's current procedure and returns its result; 0 when the
  // handle is no window. The procedure may replace itself or destroy the window meanwhile.
  LRESULT SendMessageA(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

 private:
  ControlWindow* find(HWND hWnd) const;

  std::map<HWND, std::unique_ptr<ControlWindow>> windows_;
  HWND next_ = 0x10;
};

// Kinds of picture, as a picture object reports them.
namespace picture_type {
inline constexpr qint16 Bitmap = 1;
inline constexpr qint16 Icon = 3;
}  // namespace picture_type

// Picture handles. A picture registers its image and keeps the registration; the handle stays
// valid exactly as long as that registration, and the shell turns it back into the image.
class IconTable {
  struct Entry {
    qint16 kind;
    QIcon image;
  };
  struct Entries {
    std::map<HICON, Entry> byHandle;
    HICON next = 0x1000;
  };

 public:
  // Frees its handle when it goes; harmless once the table is gone.
  class Registration {
   public:
    Registration() = default;
    Registration(Registration&& other) noexcept;
    Registration& operator=(Registration&& other) noexcept;
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;
    ~Registration();

    HICON handle() const { return handle_; }

   private:
    friend class IconTable;
    Registration(std::weak_ptr<Entries> entries, HICON handle)
        : entries_(std::move(entries)), handle_(handle) {}
    void release();

    std::weak_ptr<Entries> entries_;
    HICON handle_ = 0;
  };

  IconTable() : entries_(std::make_shared<Entries>()) {}
  IconTable(const IconTable&) = delete;
  IconTable& operator=(const IconTable&) = delete;

  // `kind` is one of picture_type.
  Registration add(qint16 kind, const QIcon& image);
  bool contains(HICON handle) const { return entries_->byHandle.count(handle) != 0; }
  // The image behind an icon's handle; a null icon for any other handle.
  QIcon iconFor(HICON handle) const;

 private:
  std::shared_ptr<Entries> entries_;
};

// One entry of an icon's context menu; an entry without text is a separator. A disabled entry is
// shown greyed and cannot be chosen.
struct ContextMenuItem {
  int id = 0;
  QString text;
  bool checkable = false;
  bool checked = false;
  bool enabled = true;
};

// An icon's context menu, opened by a right click on the icon. `items` is given the icon's tip
// as it stands. The entries are read again each time the menu opens, after each choice, and
// whenever the tip changes while the menu is open, so a check mark shows the state of that moment
// and an entry may follow the tip; `chosen` runs once the menu has closed.
struct ContextMenu {
  std::function<QList<ContextMenuItem>(const QString& tip)> items;
  std::function<void(int id)> chosen;
};

// The notification area, reached the way the tray control always has: Shell_NotifyIconA with
// NIM_ADD, NIM_MODIFY or NIM_DELETE and a record. The icon's mouse actions come back as its
// callback message, sent to the record's window in windows().
class ShellNotifyIcon {
 public:
  ShellNotifyIcon() = default;
  ShellNotifyIcon(const ShellNotifyIcon&) = delete;
  ShellNotifyIcon& operator=(const ShellNotifyIcon&) = delete;
  virtual ~ShellNotifyIcon() = default;

  virtual bool Shell_NotifyIconA(int message, const NOTIFYICONDATA& data) = 0;
  // Whether an added icon can actually be seen (a tray is running).
  virtual bool trayAvailable() const = 0;

  // Gives the icon of hWnd and uID a context menu; a menu without items takes it away. False when
  // there is no such icon, or the notification area has no menus.
  // NOLINTNEXTLINE(performance-unnecessary-value-param): by value for the overrides that keep it
  virtual bool setContextMenu(HWND /*hWnd*/, UINT /*uID*/, ContextMenu /*menu*/) { return false; }
  // Shows a short message by the icon of hWnd and uID; an empty title and text take back the one
  // shown. False when there is no such icon, or the notification area shows no messages.
  virtual bool showMessage(HWND /*hWnd*/, UINT /*uID*/, const QString& /*title*/,
                           const QString& /*text*/) {
    return false;
  }

  WindowRegistry& windows() { return windows_; }
  IconTable& icons() { return icons_; }

 private:
  WindowRegistry windows_;
  IconTable icons_;
};

}  // namespace lullet
