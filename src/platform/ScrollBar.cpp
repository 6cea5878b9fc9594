#include "platform/ScrollBar.h"

#include "platform/RuntimeError.h"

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

void ScrollBar::setMin(int min) { setMinimum(min); }

void ScrollBar::setMax(int max) { setMaximum(max); }

void ScrollBar::setValueChecked(int newValue) {
  if (newValue < minimum() || newValue > maximum()) throw RuntimeError::invalidProperty();
  setValue(newValue);
}

}  // namespace lullet
