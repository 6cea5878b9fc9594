#include "platform/GroupFrameStyle.h"

#include <QApplication>
#include <QGroupBox>
#include <QPainter>
#include <QStyleOption>

namespace lullet {

namespace {

// Fusion's space above a group box's frame, on top of the title's height.
constexpr int kTopMargin = 3;

}  // namespace

GroupFrameStyle::GroupFrameStyle() : QProxyStyle(QStringLiteral("fusion")) {}

void GroupFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                    QPainter* painter, const QWidget* widget) const {
  if (element != PE_FrameGroupBox) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  // The frame starts below the title, as Fusion places it.
  const auto* box = qobject_cast<const QGroupBox*>(widget);
  int top = kTopMargin;
  if (!box || box->isCheckable() || !box->title().isEmpty()) {
    top += qMax(pixelMetric(PM_ExclusiveIndicatorHeight, option, widget),
                option->fontMetrics.height());
  }
  const QRectF frame = QRectF(option->rect.adjusted(0, top, 0, 0)).adjusted(1.5, 1.5, -0.5, -0.5);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(QColor(0x75, 0x75, 0x75, 0x32));
  painter->setBrush(QColor(0, 0, 0, 0x03));
  painter->drawRoundedRect(frame, 2, 2);
  painter->restore();
}

void GroupFrameStyle::applyTo(QGroupBox* box) {
  if (QApplication::style()->name().compare(u"fusion", Qt::CaseInsensitive) != 0) return;
  // The application outlives every window, and so every box that uses the style.
  auto* style = new GroupFrameStyle;
  style->setParent(qApp);
  box->setStyle(style);
}

}  // namespace lullet
