#pragma once

#include <functional>

namespace lullet {

// Counts the loaded forms. The program ends when the last one is unloaded, not when the last
// visible window closes: the main window lives hidden in the tray most of the time.
class FormRegistry {
 public:
  explicit FormRegistry(std::function<void()> whenLastUnloaded)
      : whenLastUnloaded_(std::move(whenLastUnloaded)) {}

  void formLoaded() { ++loaded_; }
  void formUnloaded() {
    if (--loaded_ == 0 && whenLastUnloaded_) whenLastUnloaded_();
  }
  int loadedCount() const { return loaded_; }

 private:
  std::function<void()> whenLastUnloaded_;
  int loaded_ = 0;
};

}  // namespace lullet
