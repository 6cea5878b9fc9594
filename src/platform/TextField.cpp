#include "platform/TextField.h"

namespace lullet {

TextField::TextField(QWidget* parent) : QLineEdit(parent) {
  // What the user types in an unlocked field counts as a change too.
  connect(this, &QLineEdit::textEdited, this, &TextField::Change);
}

void TextField::setText(const QString& newText) {
  if (newText == text()) return;
  QLineEdit::setText(newText);
  emit Change();
}

}  // namespace lullet
