#pragma once

#include "base/Dialogs.h"

#include <QList>
#include <QMessageBox>
#include <QPointer>

namespace lullet {

// Dialogs shown with QMessageBox and QInputDialog. Both are modal for the whole application.
class QtDialogs final : public Dialogs {
 public:
  int MsgBox(const QString& prompt, int buttons, const QString& title) override;
  QString InputBox(const QString& prompt, const QString& title, const QString& defaultText,
                   bool masked) override;
  void DismissOpenBoxes() override;

 private:
  QList<QPointer<QMessageBox>> open_;
};

}  // namespace lullet
