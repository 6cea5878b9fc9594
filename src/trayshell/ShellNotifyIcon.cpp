/*
 * Delivers messages to windows and turns picture handles into images, both by looking a number up
 * in a map. SendMessageA finds the window and runs its current procedure through CallWindowProcA;
 * SetWindowLongA swaps that procedure or the user-data pointer and returns the old value, so a
 * caller can pass messages on to it or put it back. A picture's entry lasts until its Registration
 * releases it.
 */
#include "trayshell/ShellNotifyIcon.h"

namespace lullet {

LRESULT DefWindowProcA(HWND, UINT, WPARAM, LPARAM) { return 0; }

LRESULT CallWindowProcA(const WindowProc& procedure, HWND hWnd, UINT uMsg, WPARAM wParam,
                        LPARAM lParam) {
  if (!procedure) return 0;
  return procedure(hWnd, uMsg, wParam, lParam);
}

WindowProc ControlWindow::replaceProcedure(WindowProc procedure) {
  // After the swap the parameter holds the old procedure, which is what goes back to the caller.
  std::swap(procedure_, procedure);
  return procedure;
}

void* ControlWindow::replaceUserData(void* value) {
  std::swap(userData_, value);
  return value;
}

HWND WindowRegistry::createWindow(WindowProc procedure) {
  // The counter only goes up: the first window gets 16 and the next 17, even if 16 has been
  // destroyed by then.
  const HWND handle = next_++;
  windows_.emplace(handle, std::make_unique<ControlWindow>(handle, std::move(procedure)));
  return handle;
}

void WindowRegistry::destroyWindow(HWND hWnd) { windows_.erase(hWnd); }

ControlWindow* WindowRegistry::find(HWND hWnd) const {
  const auto it = windows_.find(hWnd);
  return it == windows_.end() ? nullptr : it->second.get();
}

WindowProc WindowRegistry::SetWindowLongA(HWND hWnd, WindowProcIndex, WindowProc procedure) {
  ControlWindow* window = find(hWnd);
  return window ? window->replaceProcedure(std::move(procedure)) : WindowProc();
}

void* WindowRegistry::SetWindowLongA(HWND hWnd, UserDataIndex, void* value) {
  ControlWindow* window = find(hWnd);
  return window ? window->replaceUserData(value) : nullptr;
}

WindowProc WindowRegistry::GetWindowLongA(HWND hWnd, WindowProcIndex) const {
  const ControlWindow* window = find(hWnd);
  return window ? window->procedure() : WindowProc();
}

void* WindowRegistry::GetWindowLongA(HWND hWnd, UserDataIndex) const {
  const ControlWindow* window = find(hWnd);
  return window ? window->userData() : nullptr;
}

LRESULT WindowRegistry::SendMessageA(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  const ControlWindow* window = find(hWnd);
  if (!window) return 0;
  // A copy: the procedure may replace itself, or the window may go, while it runs.
  const WindowProc procedure = window->procedure();
  return CallWindowProcA(procedure, hWnd, uMsg, wParam, lParam);
}

IconTable::Registration::Registration(Registration&& other) noexcept
    : entries_(std::move(other.entries_)), handle_(other.handle_) {
  // With handle 0 the moved-from object releases nothing, so the entry is erased once, by its new
  // owner.
  other.handle_ = 0;
}

IconTable::Registration& IconTable::Registration::operator=(Registration&& other) noexcept {
  if (this != &other) {
    // Must come before the members are overwritten, or the old handle's entry would stay in the
    // table with nobody left to erase it.
    release();
    entries_ = std::move(other.entries_);
    handle_ = other.handle_;
    other.handle_ = 0;
  }
  return *this;
}

IconTable::Registration::~Registration() { release(); }

void IconTable::Registration::release() {
  if (handle_ == 0) return;
  // The lock fails once the table is gone, and the entry went with it.
  if (const auto entries = entries_.lock()) entries->byHandle.erase(handle_);
  handle_ = 0;
}

IconTable::Registration IconTable::add(qint16 kind, const QIcon& image) {
  const HICON handle = entries_->next++;
  entries_->byHandle.emplace(handle, Entry{kind, image});
  return Registration(entries_, handle);
}

QIcon IconTable::iconFor(HICON handle) const {
  const auto it = entries_->byHandle.find(handle);
  // A handle registered as Bitmap is in the table, yet gives a null icon here.
  if (it == entries_->byHandle.end() || it->second.kind != picture_type::Icon) return QIcon();
  return it->second.image;
}

}  // namespace lullet
