#pragma once

#include <QWidget>

#include <functional>

namespace lullet {

// Why a form is being unloaded, as Form_QueryUnload receives it.
namespace unload_mode {
inline constexpr int ControlMenu = 0;  // the close box, Alt+F4 or the window manager's close
inline constexpr int Code = 1;         // the program unloads it
}  // namespace unload_mode

// A top-level window of the program. Forms are created and destroyed by a FormSlot, which runs
// their life-cycle handlers; a form never deletes itself.
class Form : public QWidget {
  Q_OBJECT

 public:
  explicit Form(QWidget* parent = nullptr);

  // Runs once, right after the form was created (hidden).
  virtual void Form_Load() {}
  // Runs before an unload; setting Cancel to non-zero keeps the form loaded.
  virtual void Form_QueryUnload(int& Cancel, int UnloadMode);
  // Runs when the unload goes ahead.
  virtual void Form_Unload(int& Cancel);
  // The program unloads the form while its Form_QueryUnload is still waiting (in a message box):
  // the unload will go ahead once that handler returns, so it should stop waiting.
  virtual void queryUnloadOverruled() {}
  // Whether the form, shown, comes back at once when the window system destroys its window from
  // outside; otherwise that counts as closing it, as the close box does.
  virtual bool comesBackWhenWindowLost() const { return false; }
  // Runs at the start of every Show, before the window is shown, so a form can set how its
  // window shows (full screen, above others) without showing it twice.
  virtual void aboutToShow() {}

  // Called instead of closing when the user or the window manager asks the window to close, so
  // the request goes through Form_QueryUnload like every other unload.
  void setCloseRequestHandler(std::function<void()> handler);

  // Shows the window (modeless) and brings it to the front, also after minimiseToTaskbar.
  void Show();

  // Minimises the window to the taskbar.
  void minimiseToTaskbar();

  // Whether the window system tells the program when a minimised window comes back. Wayland does
  // not: Qt takes the window for shown again at once, and a later Show alone would not bring it
  // back. Set from the platform at construction; tests set it.
  void setWindowSystemReportsMinimised(bool reports) { reportsMinimised_ = reports; }

  // Lets go of a window that the window system destroyed from outside and, when the form was
  // shown, shows it again in a new one; a hidden form gets its new window at its next show.
  void replaceLostWindow();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::function<void()> closeRequested_;
  bool reportsMinimised_;
  bool minimisedByProgram_ = false;
};

}  // namespace lullet
