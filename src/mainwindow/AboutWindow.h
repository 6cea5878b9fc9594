#pragma once

#include "platform/Form.h"
#include "platform/Units.h"

#include <QFont>
#include <QPixmap>

#include <functional>

class QLabel;
class QPushButton;

namespace lullet {

class ErrorReporter;

// The About window, `About`: the product's name and version over a picture of our own. It has a
// taskbar button of its own and stays open beside the settings window until OK or its close box.
class About : public Form {
  Q_OBJECT

 public:
  struct Services {
    ErrorReporter& errors;
    // Unloads this window through its slot.
    std::function<void()> unloadAbout;
  };

  About(Services services, const Units& units);

  QLabel* Label1 = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label4 = nullptr;
  QPushButton* Command1 = nullptr;

  // "OK".
  void Command1_Click();

 private:
  Services services_;
};

// The face of the "RSI/OOS Lullet V 1.0" title: a script face where one is installed that has
// every character of `text`, else a serif italic.
QFont aboutTitleFont(const QString& text, double pointSize);

// The About window's picture, drawn at `size` pixels: a pause sign setting like a sun over quiet
// green hills.
QPixmap aboutPicture(const QSize& size, qreal devicePixelRatio = 1.0);

}  // namespace lullet
