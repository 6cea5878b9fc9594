#include "wmf/DeviceContext.h"

#include <algorithm>
#include <cmath>

namespace lullet::wmf {

namespace {

// Deeper SAVEDC nesting than this is ignored (and the matching restores with it), so that a file
// full of SAVEDC records cannot make us copy state without bound.
constexpr int kMaxSavedStates = 1024;

// Units per inch of the fixed mapping modes.
double unitsPerInch(int mapMode) {
  switch (mapMode) {
    case gdi::kMmLoMetric:
      return 254;
    case gdi::kMmHiMetric:
      return 2540;
    case gdi::kMmLoEnglish:
      return 100;
    case gdi::kMmHiEnglish:
      return 1000;
    case gdi::kMmTwips:
      return 1440;
    default:
      return 0;
  }
}

double sign(double v) { return v < 0 ? -1.0 : 1.0; }

}  // namespace

Mapping::Mapping(const QRectF& frame, double frameUnitsPerInch, const QRectF& target)
    : frame_(frame),
      frameUnitsPerInch_(frameUnitsPerInch),
      target_(target),
      fx_(target.width() / frame.width()),
      fy_(target.height() / frame.height()) {}

void Mapping::update(const DcState& dc) {
  // Logical to frame units: f = l * a + b on each axis.
  double ax = 1;
  double ay = 1;
  const double fixed = unitsPerInch(dc.mapMode);
  if (dc.mapMode == gdi::kMmAnisotropic || dc.mapMode == gdi::kMmIsotropic) {
    ax = dc.viewportExt.x() / dc.windowExt.x();
    ay = dc.viewportExt.y() / dc.windowExt.y();
    if (dc.mapMode == gdi::kMmIsotropic) {
      const double s = std::min(std::abs(ax), std::abs(ay));
      ax = s * sign(ax);
      ay = s * sign(ay);
    }
  } else if (fixed > 0) {
    ax = frameUnitsPerInch_ / fixed;
    ay = -ax;  // these modes count y upwards
  }
  const double bx = dc.viewportOrg.x() - dc.windowOrg.x() * ax;
  const double by = dc.viewportOrg.y() - dc.windowOrg.y() * ay;
  // Frame units to target pixels.
  sx_ = ax * fx_;
  sy_ = ay * fy_;
  ox_ = (bx - frame_.left()) * fx_ + target_.left();
  oy_ = (by - frame_.top()) * fy_ + target_.top();
}

QRectF Mapping::map(const LRect& rect) const {
  return QRectF(map(QPointF(rect.left, rect.top)), map(QPointF(rect.right, rect.bottom)))
      .normalized();
}

DeviceContext::DeviceContext(const QRectF& frame) {
  state_.windowOrg = state_.viewportOrg = frame.topLeft();
  state_.windowExt = state_.viewportExt = QPointF(frame.width(), frame.height());
}

void DeviceContext::save() {
  if (static_cast<int>(saved_.size()) >= kMaxSavedStates) {
    ++ignoredSaves_;
    return;
  }
  saved_.push_back(state_);
}

bool DeviceContext::restore(int which) {
  if (which < 0) {
    qint64 levels = -static_cast<qint64>(which);
    const qint64 ignored = std::min<qint64>(levels, ignoredSaves_);
    ignoredSaves_ -= static_cast<int>(ignored);
    levels -= ignored;
    if (levels == 0) return true;
    if (levels > static_cast<qint64>(saved_.size())) return false;
    state_ = saved_[saved_.size() - levels];
    saved_.resize(saved_.size() - levels);
    return true;
  }
  if (which == 0 || which > static_cast<int>(saved_.size())) return false;
  state_ = saved_[which - 1];
  saved_.resize(which - 1);
  ignoredSaves_ = 0;
  return true;
}

}  // namespace lullet::wmf
