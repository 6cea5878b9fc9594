#include "Pictures.h"

#include "WmfWriter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace media {

namespace {

constexpr double kPi = std::numbers::pi;

// A small fixed-seed generator: the same "random" flowers and stars in every build.
class Lcg {
 public:
  explicit Lcg(quint32 seed) : state_(seed) {}
  double next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 24);
  }
  double between(double lo, double hi) { return lo + (hi - lo) * next(); }

 private:
  quint32 state_;
};

struct Wave {
  double amplitude;
  double wavelength;
  double phase;
};

// The area under a gently rolling line: `base` plus a few sine waves, down to `bottom`.
QPainterPath hill(double width, double base, double bottom, std::initializer_list<Wave> waves) {
  QPainterPath path(QPointF(0, bottom));
  for (double x = 0; x <= width + 4; x += 4) {
    double y = base;
    for (const Wave& w : waves) y += w.amplitude * std::sin(2 * kPi * x / w.wavelength + w.phase);
    path.lineTo(x, y);
  }
  path.lineTo(width + 4, bottom);
  path.closeSubpath();
  return path;
}

QColor mix(const QColor& a, const QColor& b, double t) {
  return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                          static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                          static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

void glow(QPainter& p, QPointF centre, double radius, QColor core) {
  QRadialGradient g(centre, radius);
  QColor edge = core;
  edge.setAlpha(0);
  g.setColorAt(0, core);
  QColor mid = core;
  mid.setAlpha(core.alpha() / 3);
  g.setColorAt(0.35, mid);
  g.setColorAt(1, edge);
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawEllipse(centre, radius, radius);
}

// A soft cloud: overlapping puffs, each fading out at its rim.
void cloud(QPainter& p, QPointF at, double size, int alpha) {
  const struct {
    double dx, dy, r;
  } puffs[] = {{-1.1, 0.15, 0.55},
               {-0.45, -0.2, 0.75},
               {0.35, -0.1, 0.7},
               {1.0, 0.2, 0.5},
               {0.0, 0.25, 0.6}};
  for (const auto& puff : puffs) {
    glow(p, at + QPointF(puff.dx * size, puff.dy * size), puff.r * size * 1.4,
         QColor(255, 255, 255, alpha));
  }
}

}  // namespace

QImage MeadowPicture() {
  const int w = 1600, h = 1000;
  QImage image(w, h, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);

  QLinearGradient sky(0, 0, 0, 660);
  sky.setColorAt(0.0, QColor(0x86, 0xb6, 0xdd));
  sky.setColorAt(0.55, QColor(0xbf, 0xda, 0xec));
  sky.setColorAt(1.0, QColor(0xf5, 0xe9, 0xd2));
  p.fillRect(image.rect(), sky);

  const QPointF sun(1190, 290);
  glow(p, sun, 380, QColor(255, 240, 205, 150));
  p.setBrush(QColor(0xff, 0xf6, 0xdf));
  p.drawEllipse(sun, 58, 58);

  cloud(p, QPointF(330, 210), 95, 70);
  cloud(p, QPointF(760, 130), 70, 55);
  cloud(p, QPointF(1450, 470), 60, 45);

  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xa7, 0xc6, 0xb0));
  p.drawPath(hill(w, 600, h, {{28, 520, 0.4}, {14, 230, 1.9}}));
  QLinearGradient middle(0, 620, 0, 820);
  middle.setColorAt(0, QColor(0x86, 0xb7, 0x7d));
  middle.setColorAt(1, QColor(0x6c, 0xa2, 0x62));
  p.setBrush(middle);
  p.drawPath(hill(w, 690, h, {{45, 900, 2.4}, {18, 340, 0.7}}));
  QLinearGradient near(0, 780, 0, h);
  near.setColorAt(0, QColor(0x7b, 0xb3, 0x62));
  near.setColorAt(1, QColor(0x4c, 0x8a, 0x43));
  p.setBrush(near);
  p.drawPath(hill(w, 820, h, {{38, 1300, 4.1}, {12, 410, 0.2}}));

  // Meadow flowers, smaller and fainter towards the hills.
  Lcg random(20240611);
  const QColor petals[] = {QColor(255, 255, 250), QColor(255, 238, 170), QColor(222, 205, 240)};
  for (int i = 0; i < 340; ++i) {
    const double x = random.between(0, w);
    const double depth = random.next();
    const double y = 850 + 150 * std::pow(depth, 0.7);
    const double r = 1.2 + depth * 3.0;
    QColor c = petals[static_cast<int>(random.next() * 3) % 3];
    c.setAlpha(static_cast<int>(30 + depth * 170));
    p.setBrush(c);
    p.drawEllipse(QPointF(x, y), r, r * 0.8);
  }
  return image;
}

QImage WavesPicture() {
  const int w = 800, h = 500;
  const double horizon = 205;
  QImage image(w, h, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);

  QLinearGradient sky(0, 0, 0, horizon);
  sky.setColorAt(0, QColor(0xa4, 0xc8, 0xe1));
  sky.setColorAt(0.7, QColor(0xdc, 0xe6, 0xe6));
  sky.setColorAt(1, QColor(0xf6, 0xe4, 0xc9));
  p.fillRect(QRectF(0, 0, w, horizon + 2), sky);
  const QPointF sun(560, 150);
  glow(p, sun, 150, QColor(255, 243, 215, 170));
  p.setBrush(QColor(0xff, 0xf7, 0xe6));
  p.drawEllipse(sun, 26, 26);

  // Bands from the horizon forward, each wider and deeper in colour than the one behind it.
  const QColor far(0x9c, 0xc4, 0xd2), deep(0x2c, 0x66, 0x86);
  const int bands = 14;
  for (int k = 0; k < bands; ++k) {
    const double t = static_cast<double>(k) / (bands - 1);
    const double top =
        horizon + (h - horizon) * (std::pow(1.18, k) - 1) / (std::pow(1.18, bands) - 1);
    const double amplitude = 1.0 + 7.0 * t;
    const double wavelength = 60 + 170 * t;
    QColor c = mix(far, deep, std::pow(t, 0.8));
    if (k % 2 == 1) c = c.lighter(106);
    QPainterPath band =
        hill(w, top, h,
             {{amplitude, wavelength, k * 1.7}, {amplitude * 0.4, wavelength * 0.43, k * 0.9}});
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(band);
    // A faint light crest along the top of each band.
    QPen crest(QColor(255, 255, 255, static_cast<int>(70 - 40 * t)), 1.0 + 1.2 * t);
    p.setPen(crest);
    p.setBrush(Qt::NoBrush);
    QPainterPath edge;
    for (double x = 0; x <= w + 4; x += 4) {
      const double y = top + amplitude * std::sin(2 * kPi * x / wavelength + k * 1.7) +
                       amplitude * 0.4 * std::sin(2 * kPi * x / (wavelength * 0.43) + k * 0.9);
      if (x == 0) {
        edge.moveTo(x, y);
      } else {
        edge.lineTo(x, y);
      }
    }
    p.drawPath(edge);
  }

  // The sun's path on the water: short glints that spread and fade towards us.
  Lcg random(77);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 140; ++i) {
    const double t = random.next();
    const double y = horizon + 4 + t * (h - horizon - 10);
    const double spread = 14 + 70 * t;
    const double x = sun.x() + random.between(-spread, spread);
    const double len = 6 + 26 * t * random.next();
    p.setBrush(QColor(255, 246, 222, static_cast<int>(150 - 110 * t)));
    p.drawRoundedRect(QRectF(x - len / 2, y, len, 1.5 + 1.5 * t), 1, 1);
  }
  return image;
}

QImage DuskPicture() {
  const int w = 640, h = 400;
  const double horizon = 292;
  QImage image(w, h, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);

  QLinearGradient sky(0, 0, 0, horizon);
  sky.setColorAt(0.0, QColor(0x22, 0x27, 0x55));
  sky.setColorAt(0.45, QColor(0x58, 0x43, 0x7c));
  sky.setColorAt(0.78, QColor(0xb8, 0x6c, 0x84));
  sky.setColorAt(1.0, QColor(0xf0, 0xa9, 0x70));
  p.fillRect(image.rect(), sky);

  Lcg random(1999);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 46; ++i) {
    const double x = random.between(0, w);
    const double y = random.between(0, 150);
    const double r = random.between(0.6, 1.5);
    p.setBrush(QColor(255, 250, 235, static_cast<int>(random.between(90, 230) * (1 - y / 190))));
    p.drawEllipse(QPointF(x, y), r, r);
  }

  // A crescent: the moon's disc less a disc a little to one side.
  QPainterPath moon;
  moon.addEllipse(QPointF(140, 80), 22, 22);
  QPainterPath shadow;
  shadow.addEllipse(QPointF(151, 73), 20, 20);
  glow(p, QPointF(140, 80), 60, QColor(255, 245, 220, 40));
  p.setBrush(QColor(0xf6, 0xee, 0xd4));
  p.drawPath(moon.subtracted(shadow));

  const QPointF sun(400, 268);
  glow(p, sun, 170, QColor(255, 214, 150, 160));
  p.setBrush(QColor(0xff, 0xd9, 0x9a));
  p.drawEllipse(sun, 30, 30);

  p.setBrush(QColor(0x86, 0x58, 0x7c));
  p.drawPath(hill(w, 270, h, {{16, 420, 0.3}, {7, 150, 2.2}}));
  p.setBrush(QColor(0x52, 0x3a, 0x66));
  p.drawPath(hill(w, 312, h, {{22, 560, 2.0}, {8, 190, 0.4}}));
  p.setBrush(QColor(0x2d, 0x24, 0x44));
  p.drawPath(hill(w, 352, h, {{20, 700, 4.4}, {6, 230, 1.2}}));
  return image;
}

QByteArray LeafMetafile() {
  // 6 x 4 inches at 1440 units to the inch, drawn in the same units.
  const int w = 8640, h = 5760;
  WmfWriter wmf(QRect(0, 0, w, h), 1440);
  wmf.setWindowOrg(QPoint(0, 0));
  wmf.setWindowExt(QSize(w, h));

  int brush = wmf.createSolidBrush(qRgb(0xee, 0xf3, 0xe2));
  int pen = wmf.createNullPen();
  wmf.selectObject(brush);
  wmf.selectObject(pen);
  wmf.polygon({{0, 0}, {w, 0}, {w, h}, {0, h}});

  // Changes the fill: select the new brush before deleting the old one.
  auto fill = [&](QRgb colour) {
    const int next = wmf.createSolidBrush(colour);
    wmf.selectObject(next);
    wmf.deleteObject(brush);
    brush = next;
  };
  auto outline = [&](QRgb colour, int width) {
    const int next = width > 0 ? wmf.createPen(colour, width) : wmf.createNullPen();
    wmf.selectObject(next);
    wmf.deleteObject(pen);
    pen = next;
  };

  fill(qRgb(0xf6, 0xe8, 0xc2));
  wmf.ellipse(QRect(6000, 520, 1700, 1700));
  fill(qRgb(0xe3, 0xee, 0xd3));
  wmf.ellipse(QRect(600, 3900, 2600, 1400));

  // The leaf lies along an axis from its stem to its tip.
  const QPointF base(1900, 4550), tip(6700, 1450);
  const QPointF axis = tip - base;
  const double length = std::hypot(axis.x(), axis.y());
  const QPointF along = axis / length;
  const QPointF across(-along.y(), along.x());
  auto at = [&](double t, double side) { return base + along * (length * t) + across * side; };
  // Rounded at the stem, widest a third of the way along, drawn out to a fine point.
  auto halfWidth = [&](double t) {
    if (t <= 0 || t >= 1) return 0.0;
    const double peak = std::pow(1.0 / 3, 0.6) * std::pow(2.0 / 3, 1.2);
    return 1300 * std::pow(t, 0.6) * std::pow(1 - t, 1.2) / peak;
  };
  auto quad = [&](QPointF a, QPointF b, double wa, double wb) {
    const QPointF d = b - a;
    const double l = std::hypot(d.x(), d.y());
    const QPointF n(-d.y() / l, d.x() / l);
    wmf.polygon({(a + n * wa).toPoint(), (b + n * wb).toPoint(), (b - n * wb).toPoint(),
                 (a - n * wa).toPoint()});
  };

  fill(qRgb(0x5e, 0x8f, 0x3e));
  quad(at(-0.16, 0), at(0.02, 0), 30, 55);

  QList<QPoint> leaf;
  const int steps = 40;
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    leaf.append(at(t, halfWidth(t)).toPoint());
  }
  for (int i = steps - 1; i > 0; --i) {
    const double t = static_cast<double>(i) / steps;
    leaf.append(at(t, -halfWidth(t) * 0.92).toPoint());
  }
  fill(qRgb(0x7d, 0xb4, 0x5a));
  outline(qRgb(0x4f, 0x86, 0x3a), 36);
  wmf.polygon(leaf);

  outline(0, 0);
  fill(qRgb(0xa6, 0xcf, 0x86));
  for (int i = 0; i < 6; ++i) {
    const double t = 0.12 + 0.12 * i;
    for (double side : {1.0, -0.92}) {
      const double reach = halfWidth(t + 0.1) * side * 0.75;
      quad(at(t, 0), at(t + 0.1, reach), 16, 6);
    }
  }
  fill(qRgb(0xd8, 0xea, 0xb9));
  quad(at(0.0, 0), at(0.95, 0), 34, 6);

  fill(qRgb(0xf2, 0xfa, 0xfc));
  outline(qRgb(0xb5, 0xd3, 0xdd), 14);
  const QPoint drop1 = at(0.55, 460).toPoint();
  wmf.ellipse(QRect(drop1 - QPoint(150, 150), QSize(300, 300)));
  const QPoint drop2 = at(0.36, -420).toPoint();
  wmf.ellipse(QRect(drop2 - QPoint(95, 95), QSize(190, 190)));

  wmf.deleteObject(brush);
  wmf.deleteObject(pen);
  return wmf.finish();
}

}  // namespace media
