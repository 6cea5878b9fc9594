/*
 * Shows message and input boxes that hold the caller in a nested event loop until they are
 * answered. Message boxes are listed in open_ meanwhile, so code run from that loop can close
 * them.
 */
#include "platform/QtDialogs.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace lullet {

int QtDialogs::MsgBox(const QString& prompt, int buttons, const QString& title) {
  QMessageBox messageBox;
  messageBox.setWindowTitle(title.isEmpty() ? kAppTitle : title);
  messageBox.setText(prompt);
  if (buttons & box::Critical) {
    messageBox.setIcon(QMessageBox::Critical);
  } else if (buttons & box::Information) {
    messageBox.setIcon(QMessageBox::Information);
  }
  if ((buttons & 7) == box::YesNo) {
    messageBox.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    messageBox.setDefaultButton(QMessageBox::Yes);
  } else {
    messageBox.setStandardButtons(QMessageBox::Ok);
  }
  open_.append(&messageBox);
  const int answer = messageBox.exec();
  open_.removeAll(&messageBox);
  // A Yes/No box that was dismissed ends with Ok, so its caller gets box::Ok, neither of the two
  // choices offered.
  if (answer == QMessageBox::Yes) return box::Yes;
  if (answer == QMessageBox::No) return box::No;
  return box::Ok;
}

void QtDialogs::DismissOpenBoxes() {
  // Walks a copy, so changes to open_ during the loop can't disturb it; a guarded pointer reads
  // null once its box is gone.
  const QList<QPointer<QMessageBox>> boxes = open_;
  for (const QPointer<QMessageBox>& box : boxes) {
    if (box) box->done(QMessageBox::Ok);
  }
}

QString QtDialogs::InputBox(const QString& prompt, const QString& title, const QString& defaultText,
                            bool masked) {
  QInputDialog dialog;
  dialog.setWindowTitle(title.isEmpty() ? kAppTitle : title);
  dialog.setLabelText(prompt);
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
  dialog.setTextValue(defaultText);
  if (dialog.exec() != QDialog::Accepted) return QString();
  return dialog.textValue();
}

}  // namespace lullet
