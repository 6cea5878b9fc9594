#pragma once

#include "base/ErrorReporter.h"
#include "base/FormRegistry.h"
#include "base/RuntimeError.h"
#include "desktop/NativeWindowWatch.h"
#include "platform/Form.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace lullet {

// The single instance of one form. The form is created, hidden, on its first reference and runs
// Form_Load; Unload asks Form_QueryUnload, runs Form_Unload and destroys it. A later reference
// creates a fresh one, unless the slot was retired.
template <typename T>
class FormSlot {
 public:
  using Factory = std::function<std::unique_ptr<T>()>;

  FormSlot(FormRegistry& registry, ErrorReporter& errors, Factory factory)
      : registry_(registry), errors_(errors), factory_(std::move(factory)) {}
  FormSlot(const FormSlot&) = delete;
  FormSlot& operator=(const FormSlot&) = delete;
  ~FormSlot() { delete form_.data(); }

  // The form, created on this first reference. Fails once the slot is retired.
  T& get() {
    if (T* form = tryGet()) return *form;
    throw RuntimeError(91, QStringLiteral("The window has been closed for good."));
  }

  // The form, created when needed; null once the slot is retired.
  T* tryGet() {
    if (retired_) return nullptr;
    if (!form_) load();
    return form_.data();
  }

  // The form when it is loaded, without creating it.
  T* loaded() const { return form_.data(); }
  bool isLoaded() const { return !form_.isNull(); }

  // Shows the form, modeless; creates it first when needed.
  void Show() { get().Show(); }

  // Unloads the form. Returns false when Form_QueryUnload kept it or it was not loaded.
  // An unload from code while Form_QueryUnload is still running (a rest that ends while the
  // close guard's box is open) overrules that handler's answer: the form unloads as soon as the
  // handler returns, and never while it is on the stack.
  bool Unload(int mode = unload_mode::Code) {
    if (!form_) return false;
    if (unloading_) {
      if (mode == unload_mode::Code && !overruled_) {
        overruled_ = true;
        form_->queryUnloadOverruled();
      }
      return false;
    }
    unloading_ = true;
    overruled_ = false;
    QPointer<T> form = form_;
    int cancel = 0;
    try {
      form->Form_QueryUnload(cancel, mode);
      if (overruled_) cancel = 0;
      if (cancel == 0 && form) form->Form_Unload(cancel);
      if (overruled_) cancel = 0;
    } catch (...) {
      unloading_ = false;
      throw;
    }
    unloading_ = false;
    if (cancel != 0 || !form) return false;
    if (retireOnUnload_) retired_ = true;
    destroy();
    if (afterUnload_) afterUnload_();
    return true;
  }

  // The window system destroyed the form's window from outside (see NativeWindowWatch). A hidden
  // form only needs a new window; a shown one comes back when it says so, and is otherwise closed
  // as by the close box, getting its window back if it refuses to close. No form stays loaded
  // and shown without a window.
  void windowLost() {
    QPointer<T> form = form_;
    if (!form) return;
    if (!form->isVisible() || form->comesBackWhenWindowLost()) {
      form->replaceLostWindow();
      return;
    }
    if (!Unload(unload_mode::ControlMenu) && form && form == form_) form->replaceLostWindow();
  }

  // Watches the loaded form's window.
  NativeWindowWatch& windowWatch() { return watch_; }

  // Runs after every unload of the form, once it is gone.
  void setAfterUnload(std::function<void()> afterUnload) { afterUnload_ = std::move(afterUnload); }

  // With this set, a form that was unloaded is never created again.
  void setRetireOnUnload(bool retire) { retireOnUnload_ = retire; }

  // After this no reference brings the form back; a loaded form is destroyed without asking.
  void retire() {
    retired_ = true;
    if (form_) destroy();
  }

 private:
  void load() {
    std::unique_ptr<T> created = factory_();
    form_ = created.release();
    form_->setCloseRequestHandler(
        [this] { errors_.run([this] { Unload(unload_mode::ControlMenu); }); });
    watch_.watch(form_);
    registry_.formLoaded();
    form_->Form_Load();
  }

  void destroy() {
    T* form = form_.data();
    form_.clear();
    form->hide();
    // A handler of the form may still be on the stack (a button that unloads its own window), so
    // the widget is deleted once control is back in the event loop.
    form->deleteLater();
    registry_.formUnloaded();
  }

  FormRegistry& registry_;
  ErrorReporter& errors_;
  Factory factory_;
  QPointer<T> form_;
  bool unloading_ = false;
  bool overruled_ = false;
  bool retired_ = false;
  bool retireOnUnload_ = false;
  std::function<void()> afterUnload_;
  NativeWindowWatch watch_{[this] { errors_.run([this] { windowLost(); }); }};
};

}  // namespace lullet
