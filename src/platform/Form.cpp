#include "platform/Form.h"

#include "desktop/WindowSystem.h"
#include "platform/AccessibleRoles.h"

#include <QCloseEvent>

namespace lullet {

Form::Form(QWidget* parent) : QWidget(parent), reportsMinimised_(!isWayland()) {
  useProgramAccessibleRoles();
}

void Form::Form_QueryUnload(int& /*Cancel*/, int /*UnloadMode*/) {}

void Form::Form_Unload(int& /*Cancel*/) {}

void Form::setCloseRequestHandler(std::function<void()> handler) {
  closeRequested_ = std::move(handler);
}

void Form::Show() {
  aboutToShow();
  // A window minimised on Wayland stays away until it is mapped anew.
  if (minimisedByProgram_ && !reportsMinimised_) hide();
  minimisedByProgram_ = false;
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

void Form::minimiseToTaskbar() {
  minimisedByProgram_ = true;
  showMinimized();
}

void Form::replaceLostWindow() {
  const bool shown = isVisible();
  // Qt still holds the dead window: hide and destroy it so that a show makes a new one.
  hide();
  destroy();
  if (shown) Show();
}

void Form::closeEvent(QCloseEvent* event) {
  // The window stays until its slot has asked Form_QueryUnload; the slot then destroys it.
  event->ignore();
  if (closeRequested_) closeRequested_();
}

}  // namespace lullet
