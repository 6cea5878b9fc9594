// Builds the controls of the settings window at their places (in twips) with their captions,
// fonts and tooltips.
#include "mainwindow/MainWindow.h"

#include "platform/AppIcon.h"
#include "platform/CaptionFit.h"
#include "platform/FileListBox.h"
#include "platform/ScrollBar.h"
#include "platform/TextField.h"
#include "platform/WrappingButton.h"
#include "tray/TrayIcons.h"
#include "tray/cSysTray.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace lullet {

namespace {

QFont arial(double points, bool bold = false, bool underline = false) {
  QFont font(QStringLiteral("Arial"));
  font.setPointSizeF(points);
  font.setBold(bold);
  font.setUnderline(underline);
  return font;
}

template <typename W, typename... Args>
W* make(QWidget* parent, const QString& name, const Units& units, QRect twips, Args&&... args) {
  auto* widget = new W(std::forward<Args>(args)..., parent);
  widget->setObjectName(name);
  units.place(*widget, twips.x(), twips.y(), twips.width(), twips.height());
  return widget;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const Units& units, int top,
                        const QString& caption, const QString& tooltip) {
  auto* button = make<QPushButton>(parent, name, units, QRect(5160, top, 1575, 375), caption);
  button->setToolTip(tooltip);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

Lullet::Lullet(Services services, const Units& units) : services_(services) {
  setObjectName(QStringLiteral("Lullet"));
  setWindowTitle(QStringLiteral("Lullet"));
  setWindowIcon(appIcon());
  setFixedSize(units.pixelsX(6855), units.pixelsY(3870));
  buildControls(units);
  applyTabOrder();
  connectHandlers();
  Timer1->start();
}

void Lullet::buildControls(const Units& units) {
  // Children of Frame1 would inherit its underlined caption font; give them the plain one.
  QFont plain = QApplication::font();
  plain.setUnderline(false);
  plain.setBold(false);

  Label3[0] = make<QLabel>(this, QStringLiteral("Label3(0)"), units, QRect(0, 0, 1215, 375),
                           QStringLiteral("Images."));
  Label3[1] = make<QLabel>(this, QStringLiteral("Label3(1)"), units, QRect(2520, 0, 1215, 375),
                           QStringLiteral("Sounds."));
  for (QLabel* label : Label3) label->setFont(arial(12, true));

  ImageList =
      make<FileListBox>(this, QStringLiteral("ImageList"), units, QRect(0, 360, 2415, 1845));
  ImageList->setPattern(QStringLiteral("\"*.jpg;*.bmp;*.wmf\""));
  SoundList =
      make<FileListBox>(this, QStringLiteral("SoundList"), units, QRect(2520, 360, 2415, 1845));
  SoundList->setPattern(QStringLiteral("*.wav"));
  for (FileListBox* list : {ImageList, SoundList}) {
    // The scroll-bar colour of the desktop's scheme.
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    list->setPalette(palette);
  }

  Frame1 = make<QGroupBox>(this, QStringLiteral("Frame1"), units, QRect(0, 2160, 4935, 1695),
                           QStringLiteral("Options"));
  Frame1->setFont(arial(9, false, true));

  Frame2 = make<QFrame>(Frame1, QStringLiteral("Frame2"), units, QRect(3120, 0, 1815, 1695));
  Frame2->setFrameShape(QFrame::StyledPanel);
  Line1 = make<QFrame>(Frame2, QStringLiteral("Line1"), units, QRect(240, 945, 1320, 30));
  Line1->setFrameShape(QFrame::HLine);
  Line1->setFrameShadow(QFrame::Sunken);

  const QString labelTexts[4] = {QStringLiteral("Rest after"), QStringLiteral("min"),
                                 QStringLiteral("Rest for"), QStringLiteral("min")};
  const QRect labelPlaces[4] = {QRect(120, 480, 975, 375), QRect(2760, 480, 375, 375),
                                QRect(120, 1080, 975, 375), QRect(2760, 1080, 375, 255)};
  for (int i = 0; i < 4; ++i) {
    Label1[i] = make<QLabel>(Frame1, QStringLiteral("Label1(%1)").arg(i), units, labelPlaces[i],
                             labelTexts[i]);
    Label1[i]->setFont(arial(9.75));
    Label1[i]->setAttribute(Qt::WA_TranslucentBackground);
  }

  RestAfter =
      make<TextField>(Frame1, QStringLiteral("RestAfter"), units, QRect(1320, 480, 975, 375));
  RestAfter->setToolTip(QStringLiteral(
      "Use the arrows on the right to change the amount of time between each rest."));
  VScroll1 = make<ScrollBar>(Frame1, QStringLiteral("VScroll1"), units, QRect(2400, 480, 255, 375));
  RestFor = make<TextField>(Frame1, QStringLiteral("RestFor"), units, QRect(1320, 1080, 975, 375));
  RestFor->setToolTip(
      QStringLiteral("Use the arrows on the right to change the length of each rest period. "));
  VScroll2 =
      make<ScrollBar>(Frame1, QStringLiteral("VScroll2"), units, QRect(2400, 1080, 255, 375));
  for (TextField* field : {RestAfter, RestFor}) {
    field->setFont(plain);
    field->setLocked(true);
    // Not a change: the fields are built holding "1".
    field->QLineEdit::setText(QStringLiteral("1"));
  }

  Option1 = make<OptionButton>(Frame1, QStringLiteral("Option1"), units,
                               QRect(3240, 240, 1575, 255), QStringLiteral("Center Image"));
  Option2 = make<OptionButton>(Frame1, QStringLiteral("Option2"), units,
                               QRect(3240, 480, 1575, 375), QStringLiteral("Wallpaper Image"));
  Check1 = make<CheckBox>(Frame1, QStringLiteral("Check1"), units, QRect(3240, 1080, 1575, 555),
                          QStringLiteral("Randomly select images and sounds"));
  Option1->setChecked(true);
  for (QWidget* widget : std::initializer_list<QWidget*>{Option1, Option2, Check1}) {
    widget->setFont(plain);
    widget->raise();
  }

  Frame3 = make<QFrame>(this, QStringLiteral("Frame3"), units, QRect(5040, 240, 1815, 3615));
  Frame3->setFrameShape(QFrame::StyledPanel);

  Command4 =
      makeButton(this, QStringLiteral("Command4"), units, 480, QStringLiteral("Enter Password"),
                 QStringLiteral("Click here to enter the password that will allow you to "
                                "change the settings."));
  Command5 =
      makeButton(this, QStringLiteral("Command5"), units, 960, QStringLiteral("Save Settings"),
                 QStringLiteral("Saves the current settings"));
  Command1 = makeButton(this, QStringLiteral("Command1"), units, 1440, QStringLiteral("Preview"),
                        QStringLiteral("Click here to preview your current settings."));
  Command3 = makeButton(this, QStringLiteral("Command3"), units, 1920, QStringLiteral("About "),
                        QStringLiteral("Info about RSI/OOS Lullet"));
  Command2 =
      makeButton(this, QStringLiteral("Command2"), units, 2880, QStringLiteral("Minimize"),
                 QStringLiteral("Click here to return 'Lullet' to the Windows System Tray."));
  Command7 = makeButton(this, QStringLiteral("Command7"), units, 3360, QStringLiteral("Help"),
                        QStringLiteral("Open the RSI/OOS Help."));

  // The places are fixed; a caption that the desktop's font makes too wide for its place gets a
  // smaller font instead of being cut off.
  FitCaptions(*this);
  // The picture options read as one group: all at the font of the one that needed the smallest.
  double points = Option1->font().pointSizeF();
  for (QWidget* widget : {static_cast<QWidget*>(Option2), static_cast<QWidget*>(Check1)})
    points = std::min(points, widget->font().pointSizeF());
  for (QWidget* widget : std::initializer_list<QWidget*>{Option1, Option2, Check1}) {
    QFont font = widget->font();
    font.setPointSizeF(points);
    widget->setFont(font);
  }

  // The tray icon control; its stored instance puts the icon in the tray as the window is made.
  cSysTray1 = new cSysTray(this, services_.shell, services_.trayRouting, true, units);
  cSysTray1->setObjectName(QStringLiteral("cSysTray1"));
  cSysTray1->move(units.pixelsX(600), units.pixelsY(1560));
  cSysTray1->UserControl_ReadProperties(mainFormTrayProperties());

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(1000);
  // Whole seconds are all the countdown needs. A very coarse timer still ticks once a second, each
  // tick one second after the last, but wakes the program on the second, together with others.
  Timer1->setTimerType(Qt::VeryCoarseTimer);
}

void Lullet::applyTabOrder() {
  QWidget* order[] = {ImageList, SoundList, VScroll1, RestFor,  VScroll2,
                      RestAfter, Option1,   Option2,  Command1, Command2,
                      Command3,  Command4,  Command5, Command7, Check1};
  for (QWidget* widget : order)
    widget->setFocusPolicy(static_cast<Qt::FocusPolicy>(widget->focusPolicy() | Qt::TabFocus));
  for (std::size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

}  // namespace lullet
