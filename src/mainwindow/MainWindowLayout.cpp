// Builds the controls of the settings window at their places (in twips) with their captions,
// fonts and tooltips.
#include "clock/SecondClock.h"
#include "mainwindow/MainWindow.h"

#include "platform/CaptionFit.h"
#include "platform/FileListBox.h"
#include "platform/ScrollBar.h"
#include "platform/TextField.h"
#include "platform/WrappingButton.h"
#include "tray/TrayIcons.h"
#include "tray/cSysTray.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <functional>
#include <type_traits>
#include <utility>

namespace lullet {

namespace {

QFont arial(double points, bool bold = false, bool underline = false) {
  QFont font(QStringLiteral("Arial"));
  font.setPointSizeF(points);
  font.setBold(bold);
  font.setUnderline(underline);
  return font;
}

// The class made for a control kept as a W*: option buttons and check boxes wrap their captions.
template <typename W>
using Made = std::conditional_t<std::is_same_v<W, QRadioButton>, OptionButton,
                                std::conditional_t<std::is_same_v<W, QCheckBox>, CheckBox, W>>;

// Controls with a caption take it as they are made.
template <typename W>
W* create(QWidget* parent, const QString& caption) {
  if constexpr (std::is_constructible_v<Made<W>, const QString&, QWidget*>) {
    return new Made<W>(caption, parent);
  } else {
    return new Made<W>(parent);
  }
}

// The member a control is kept in; its type says what kind of control to make.
class Slot {
 public:
  template <typename W>
  // NOLINTNEXTLINE(google-explicit-constructor): implicit, so a table row names the member alone
  Slot(W*& member)
      : make_([&member](QWidget* parent, const QString& caption) -> QWidget* {
          return member = create<W>(parent, caption);
        }) {}

  QWidget* make(QWidget* parent, const QString& caption) const { return make_(parent, caption); }

 private:
  std::function<QWidget*(QWidget*, const QString&)> make_;
};

// The container a control goes in; Frame1 and Frame2 are made by earlier rows.
enum class In { Form, Frame1, Frame2 };

// A control's own font; Inherited takes its container's.
enum class Font { Inherited, Heading, Group, Label, Plain };

// Only the table's rows make one, each giving every field: Slot has no default, so no Control is
// ever made without them.
// NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init)
struct Control {
  Slot slot;
  In parent;
  const char* name;
  int left, top, width, height;  // twips
  const char* caption;           // a text field's text
  const char* tooltip;
  Font font;
};

// What a screen reader says for each control: a field, its arrows and a list are named by the
// label before them and what they are. A field's label becomes its buddy, which readers follow
// too (Qt's lists don't tell theirs); the texts have no '&', so no mnemonic comes with it.
void nameForScreenReaders(Lullet& form) {
  const struct {
    QLabel* label;
    TextField* field;
    ScrollBar* arrows;
  } times[] = {{form.Label1[0], form.RestAfter, form.VScroll1},
               {form.Label1[2], form.RestFor, form.VScroll2}};
  for (const auto& time : times) {
    const QString label = time.label->text();
    time.label->setBuddy(time.field);
    time.field->setAccessibleName(label + QStringLiteral(", minutes"));
    time.arrows->setAccessibleName(label + QStringLiteral(", more or fewer minutes"));
  }

  const struct {
    QLabel* label;
    FileListBox* list;
    const char* description;
  } lists[] = {{form.Label3[0], form.ImageList, "The picture a rest shows"},
               {form.Label3[1], form.SoundList, "The sound that plays as a rest starts"}};
  for (const auto& list : lists) {
    QString name = list.label->text();
    if (name.endsWith(QLatin1Char('.'))) name.chop(1);  // a heading's full stop
    list.list->setAccessibleName(name);
    list.list->setAccessibleDescription(QString::fromLatin1(list.description));
  }

  // "About " is read without the blank that pads its caption.
  for (QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
    const QString caption = button->text().trimmed();
    if (caption != button->text()) button->setAccessibleName(caption);
  }
}

}  // namespace

Lullet::Lullet(Services services, const Units& units) : services_(std::move(services)) {
  setObjectName(QStringLiteral("Lullet"));
  setWindowTitle(QStringLiteral("Lullet"));
  setFixedSize(units.pixelsX(6855), units.pixelsY(3870));
  buildControls(units);
  applyTabOrder();
  connectHandlers();
  Timer1->start();
}

void Lullet::buildControls(const Units& units) {
  // Rows are made in order, each over the ones before: the picture options lie over Frame2.
  const Control controls[] = {
      {Label3[0], In::Form, "Label3(0)", 0, 0, 1215, 375, "Images.", "", Font::Heading},
      {Label3[1], In::Form, "Label3(1)", 2520, 0, 1215, 375, "Sounds.", "", Font::Heading},
      {ImageList, In::Form, "ImageList", 0, 360, 2415, 1845, "", "", Font::Inherited},
      {SoundList, In::Form, "SoundList", 2520, 360, 2415, 1845, "", "", Font::Inherited},
      {Frame1, In::Form, "Frame1", 0, 2160, 4935, 1695, "Options", "", Font::Group},
      {Frame2, In::Frame1, "Frame2", 3120, 0, 1815, 1695, "", "", Font::Inherited},
      {Line1, In::Frame2, "Line1", 240, 945, 1320, 30, "", "", Font::Inherited},
      {Label1[0], In::Frame1, "Label1(0)", 120, 480, 975, 375, "Rest after", "", Font::Label},
      {Label1[1], In::Frame1, "Label1(1)", 2760, 480, 375, 375, "min", "", Font::Label},
      {Label1[2], In::Frame1, "Label1(2)", 120, 1080, 975, 375, "Rest for", "", Font::Label},
      {Label1[3], In::Frame1, "Label1(3)", 2760, 1080, 375, 255, "min", "", Font::Label},
      {RestAfter, In::Frame1, "RestAfter", 1320, 480, 975, 375, "1",
       "Use the arrows on the right to change the amount of time between each rest.", Font::Plain},
      {VScroll1, In::Frame1, "VScroll1", 2400, 480, 255, 375, "", "", Font::Inherited},
      {RestFor, In::Frame1, "RestFor", 1320, 1080, 975, 375, "1",
       "Use the arrows on the right to change the length of each rest period. ", Font::Plain},
      {VScroll2, In::Frame1, "VScroll2", 2400, 1080, 255, 375, "", "", Font::Inherited},
      {Option1, In::Frame1, "Option1", 3240, 240, 1575, 255, "Center Image", "", Font::Plain},
      {Option2, In::Frame1, "Option2", 3240, 480, 1575, 375, "Wallpaper Image", "", Font::Plain},
      {Check1, In::Frame1, "Check1", 3240, 1080, 1575, 555, "Randomly select images and sounds", "",
       Font::Plain},
      {Frame3, In::Form, "Frame3", 5040, 240, 1815, 3615, "", "", Font::Inherited},
      {Command4, In::Form, "Command4", 5160, 480, 1575, 375, "Enter Password",
       "Click here to enter the password that will allow you to change the settings.",
       Font::Inherited},
      {Command5, In::Form, "Command5", 5160, 960, 1575, 375, "Save Settings",
       "Saves the current settings", Font::Inherited},
      {Command1, In::Form, "Command1", 5160, 1440, 1575, 375, "Preview",
       "Click here to preview your current settings.", Font::Inherited},
      {Command3, In::Form, "Command3", 5160, 1920, 1575, 375, "About ", "Info about RSI/OOS Lullet",
       Font::Inherited},
      {Command2, In::Form, "Command2", 5160, 2880, 1575, 375, "Minimize",
       "Click here to return 'Lullet' to the Windows System Tray.", Font::Inherited},
      {Command7, In::Form, "Command7", 5160, 3360, 1575, 375, "Help", "Open the RSI/OOS Help.",
       Font::Inherited},
  };

  // Children of Frame1 would inherit its underlined caption font; give them the plain one.
  QFont plain = QApplication::font();
  plain.setUnderline(false);
  plain.setBold(false);
  // In the order of Font.
  const QFont fonts[] = {{}, arial(12, true), arial(9, false, true), arial(9.75), plain};

  for (const Control& c : controls) {
    QWidget* parent = this;
    if (c.parent == In::Frame1) parent = Frame1;
    if (c.parent == In::Frame2) parent = Frame2;
    const QString caption = QString::fromLatin1(c.caption);
    QWidget* widget = c.slot.make(parent, caption);
    widget->setObjectName(QString::fromLatin1(c.name));
    units.place(*widget, c.left, c.top, c.width, c.height);
    if (c.font != Font::Inherited) widget->setFont(fonts[static_cast<int>(c.font)]);
    if (*c.tooltip) widget->setToolTip(QString::fromLatin1(c.tooltip));
    if (auto* button = qobject_cast<QPushButton*>(widget)) button->setAutoDefault(false);
    // Not a change: the fields are built holding their text.
    if (auto* field = qobject_cast<TextField*>(widget)) field->QLineEdit::setText(caption);
  }

  ImageList->setPattern(QStringLiteral("\"*.jpg;*.bmp;*.wmf\""));
  SoundList->setPattern(QStringLiteral("*.wav"));
  for (FileListBox* list : {ImageList, SoundList}) {
    // The scroll-bar colour of the desktop's scheme.
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    list->setPalette(palette);
  }
  for (QFrame* panel : {Frame2, Frame3}) panel->setFrameShape(QFrame::StyledPanel);
  Line1->setFrameShape(QFrame::HLine);
  Line1->setFrameShadow(QFrame::Sunken);
  for (QLabel* label : Label1) label->setAttribute(Qt::WA_TranslucentBackground);
  for (TextField* field : {RestAfter, RestFor}) field->setLocked(true);
  Option1->setChecked(true);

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

  nameForScreenReaders(*this);

  // The tray icon control; its stored instance puts the icon in the tray as the window is made.
  cSysTray1 = new cSysTray(this, services_.shell, services_.trayRouting, true, units);
  cSysTray1->setObjectName(QStringLiteral("cSysTray1"));
  cSysTray1->move(units.pixelsX(600), units.pixelsY(1560));
  cSysTray1->UserControl_ReadProperties(mainFormTrayProperties());

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  makeSecondClock(*Timer1);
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
