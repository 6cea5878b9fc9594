#pragma once

#include <QString>

namespace lullet {

// Button codes and answers of message boxes, with the classic values the program's handlers use.
namespace box {
inline constexpr int OkOnly = 0;
inline constexpr int YesNo = 4;
inline constexpr int Critical = 16;
inline constexpr int Information = 64;

inline constexpr int Ok = 1;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
}  // namespace box

// The application title, used by message boxes that name no title of their own.
inline const QString kAppTitle = QStringLiteral("Lullet");

// Every message box and input box of the program goes through this service, so the prompts,
// titles and answers are in one place and tests can answer them.
class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // Shows a message box and returns the button pressed (box::Ok, box::Yes or box::No). An empty
  // title means the application title.
  virtual int MsgBox(const QString& prompt, int buttons = box::OkOnly,
                     const QString& title = QString()) = 0;

  // Asks for a line of text. Returns what was typed, or an empty text when the user cancels.
  // A masked box shows dots instead of the characters (for passwords).
  virtual QString InputBox(const QString& prompt, const QString& title,
                           const QString& defaultText = QString(), bool masked = false) = 0;

  // Closes the message boxes that are open, as if OK had been pressed: a window that goes away
  // takes its pending question with it.
  virtual void DismissOpenBoxes() = 0;
};

}  // namespace lullet
