#include "platform/CaptionFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace lullet {

namespace {

constexpr double kSmallestPoints = 7.0;
constexpr double kStep = 0.25;
// Room kept free around a caption, in pixels: text metrics are rounded, and a caption that
// touches the edge looks cut off.
constexpr double kSpare = 1.0;

// The area a caption is drawn in, and whether it wraps there.
struct CaptionArea {
  QRectF area;
  bool wraps = false;
  QString text;
};

bool areaOf(const QWidget& control, CaptionArea& out) {
  if (const auto* label = qobject_cast<const QLabel*>(&control)) {
    if (label->text().isEmpty() || label->textFormat() == Qt::RichText) return false;
    out.text = label->text();
    out.area = QRectF(label->contentsRect())
                   .adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    out.wraps = label->wordWrap();
    return true;
  }
  const auto* button = qobject_cast<const QAbstractButton*>(&control);
  if (!button || button->text().isEmpty()) return false;
  out.text = button->text();
  out.text.remove(QLatin1Char('&'));
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = out.text;
  if (qobject_cast<const QPushButton*>(button)) {
    // The text sits centred inside the button's bevel, with a little room at its ends.
    const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
    const int ends = frame + 2;
    out.area = QRectF(button->rect()).adjusted(ends, frame, -ends, -frame);
    out.wraps = false;
    return true;
  }
  const bool radio = qobject_cast<const QRadioButton*>(button) != nullptr;
  if (!radio && !qobject_cast<const QCheckBox*>(button)) return false;
  out.area = button->style()->subElementRect(
      radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, button);
  // The program's option buttons and check boxes wrap long captions (WrappingButton).
  out.wraps = true;
  return true;
}

bool fitsWith(const CaptionArea& caption, const QFont& font) {
  const QFontMetricsF metrics(font);
  const QRectF room = caption.area.adjusted(kSpare, kSpare, -kSpare, -kSpare);
  if (room.width() <= 0 || room.height() <= 0) return false;
  if (!caption.wraps) {
    return metrics.horizontalAdvance(caption.text) <= room.width() &&
           metrics.height() <= room.height();
  }
  // Wrapping breaks between words only: every word must fit on a line by itself.
  for (const QString& word : caption.text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    if (metrics.horizontalAdvance(word) > room.width()) return false;
  }
  const QRectF needed =
      metrics.boundingRect(QRectF(QPointF(0, 0), QSizeF(room.width(), 1e6)),
                           Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, caption.text);
  return needed.width() <= room.width() && needed.height() <= room.height();
}

}  // namespace

bool CaptionFits(const QWidget& control) {
  CaptionArea caption;
  if (!areaOf(control, caption)) return true;
  return fitsWith(caption, control.font());
}

void FitCaption(QWidget& control) {
  CaptionArea caption;
  if (!areaOf(control, caption)) return;
  QFont font = control.font();
  if (fitsWith(caption, font)) return;
  double points = font.pointSizeF();
  if (points <= 0) return;  // a pixel-sized font: left as it is
  while (points - kStep >= kSmallestPoints) {
    points -= kStep;
    font.setPointSizeF(points);
    if (fitsWith(caption, font)) break;
  }
  control.setFont(font);
}

void FitCaptions(QWidget& window) {
  for (QWidget* child : window.findChildren<QWidget*>()) FitCaption(*child);
}

}  // namespace lullet
