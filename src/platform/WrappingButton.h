#pragma once

#include <QCheckBox>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <type_traits>

namespace lullet {

// An option button or check box whose caption wraps onto more lines when it is wider than the
// control, as the program's long captions need in their fixed places.
template <typename Button>
class WrappingButton : public Button {
 public:
  using Button::Button;

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionButton option;
    this->initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    const bool radio = std::is_base_of_v<QRadioButton, Button>;
    painter.drawControl(radio ? QStyle::CE_RadioButton : QStyle::CE_CheckBox, option);
    option.text = caption;
    const QRect textArea = this->style()->subElementRect(
        radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, this);
    painter.setPen(this->palette().color(this->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                         QPalette::WindowText));
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, caption);
    if (this->hasFocus()) {
      QStyleOptionFocusRect focus;
      focus.initFrom(this);
      focus.rect = painter.boundingRect(
          textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, caption);
      painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
  }

  // The whole control is the place to click, wrapped lines included.
  bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

using OptionButton = WrappingButton<QRadioButton>;
using CheckBox = WrappingButton<QCheckBox>;

}  // namespace lullet
