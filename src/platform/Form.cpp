#include "platform/Form.h"

#include <QCloseEvent>

namespace lullet {

Form::Form(QWidget* parent) : QWidget(parent) {}

void Form::Form_QueryUnload(int& /*Cancel*/, int /*UnloadMode*/) {}

void Form::Form_Unload(int& /*Cancel*/) {}

void Form::setCloseRequestHandler(std::function<void()> handler) {
  closeRequested_ = std::move(handler);
}

void Form::Show() {
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

void Form::closeEvent(QCloseEvent* event) {
  // The window stays until its slot has asked Form_QueryUnload; the slot then destroys it.
  event->ignore();
  if (closeRequested_) closeRequested_();
}

}  // namespace lullet
