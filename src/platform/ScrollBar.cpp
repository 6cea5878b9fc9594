#include "platform/ScrollBar.h"

#include "base/RuntimeError.h"

#include <QGuiApplication>
#include <QMouseEvent>

namespace lullet {

ScrollBar::ScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
  setRange(0, 32767);
  setValue(0);
  setSingleStep(1);
  setPageStep(1);
  setFocusPolicy(Qt::StrongFocus);
  // valueChanged is emitted synchronously and only when the value differs.
  connect(this, &QAbstractSlider::valueChanged, this, &ScrollBar::Change);
}

void ScrollBar::mousePressEvent(QMouseEvent* event) {
  QScrollBar::mousePressEvent(event);
  // A Change handler may have shown a message box while the arrow was pressed; the button was
  // then released into the box. Without the release the arrow would go on repeating, and every
  // repeat would bring the box back.
  if (!(QGuiApplication::mouseButtons() & event->button())) {
    QMouseEvent release(QEvent::MouseButtonRelease, event->position(), event->globalPosition(),
                        event->button(), Qt::NoButton, event->modifiers());
    QScrollBar::mouseReleaseEvent(&release);
  }
}

void ScrollBar::stopRepeating() { setRepeatAction(QAbstractSlider::SliderNoAction); }

void ScrollBar::setMin(int min) { setMinimum(min); }

void ScrollBar::setMax(int max) { setMaximum(max); }

void ScrollBar::setValueChecked(int newValue) {
  if (newValue < minimum() || newValue > maximum()) throw RuntimeError::invalidProperty();
  setValue(newValue);
}

}  // namespace lullet
