#pragma once

#include "base/Dialogs.h"

#include <QList>
#include <QQueue>
#include <QString>

#include <functional>

namespace lullet::test {

// Dialogs that answer from a queue instead of waiting for a person, and remember what was asked.
// A Yes/No box with no answer queued is answered No and counted as unexpected; an input box with
// none queued is cancelled.
class ScriptedDialogs : public Dialogs {
 public:
  struct Shown {
    QString prompt;
    QString title;
    int buttons = 0;
    bool input = false;
    bool masked = false;
  };

  QQueue<int> answers;
  QQueue<QString> inputs;
  QList<Shown> shown;
  int unexpected = 0;
  // Runs while a box is "open", to act like events that arrive meanwhile.
  std::function<void()> whileOpen;

  int MsgBox(const QString& prompt, int buttons, const QString& title) override {
    shown.append({prompt, title.isEmpty() ? kAppTitle : title, buttons, false, false});
    if (whileOpen) whileOpen();
    if (!answers.isEmpty()) return answers.dequeue();
    if ((buttons & 7) == box::YesNo) {
      ++unexpected;
      return box::No;
    }
    return box::Ok;
  }

  QString InputBox(const QString& prompt, const QString& title, const QString& defaultText,
                   bool masked) override {
    shown.append({prompt, title, 0, true, masked});
    if (whileOpen) whileOpen();
    (void)defaultText;
    return inputs.isEmpty() ? QString() : inputs.dequeue();
  }

  int dismissed = 0;
  void DismissOpenBoxes() override { ++dismissed; }

  QStringList prompts() const {
    QStringList all;
    for (const Shown& s : shown) all.append(s.prompt);
    return all;
  }
};

}  // namespace lullet::test
