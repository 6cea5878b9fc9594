#include "Pictures.h"

#include "WmfWriter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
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

// The centred pictures are 2560x1440 with what matters in their middle 1280x1024, so that centred
// at their own size they cover a 2560x1440, 1920x1200, 1920x1080 or 1280x1024 monitor alike.
QImage MeadowPicture() {
  const int w = 2560, h = 1440;
  QImage image(w, h, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);

  QLinearGradient sky(0, 0, 0, 1000);
  sky.setColorAt(0.0, QColor(0x7e, 0xb0, 0xdb));
  sky.setColorAt(0.55, QColor(0xbf, 0xda, 0xec));
  sky.setColorAt(1.0, QColor(0xf5, 0xe9, 0xd2));
  p.fillRect(image.rect(), sky);

  const QPointF sun(1660, 520);
  glow(p, sun, 600, QColor(255, 240, 205, 150));
  p.setBrush(QColor(0xff, 0xf6, 0xdf));
  p.drawEllipse(sun, 84, 84);

  cloud(p, QPointF(900, 400), 130, 70);
  cloud(p, QPointF(1330, 290), 95, 55);
  cloud(p, QPointF(1950, 760), 80, 45);
  cloud(p, QPointF(330, 250), 150, 60);
  cloud(p, QPointF(2300, 330), 120, 55);

  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xa7, 0xc6, 0xb0));
  p.drawPath(hill(w, 930, h, {{40, 830, 0.4}, {20, 370, 1.9}}));
  QLinearGradient middle(0, 960, 0, 1240);
  middle.setColorAt(0, QColor(0x86, 0xb7, 0x7d));
  middle.setColorAt(1, QColor(0x6c, 0xa2, 0x62));
  p.setBrush(middle);
  p.drawPath(hill(w, 1050, h, {{64, 1440, 2.4}, {26, 540, 0.7}}));
  QLinearGradient near(0, 1130, 0, h);
  near.setColorAt(0, QColor(0x7b, 0xb3, 0x62));
  near.setColorAt(1, QColor(0x4c, 0x8a, 0x43));
  p.setBrush(near);
  p.drawPath(hill(w, 1170, h, {{54, 2080, 4.1}, {17, 660, 0.2}}));

  // Meadow flowers, smaller and fainter towards the hills.
  Lcg random(20240611);
  const QColor petals[] = {QColor(255, 255, 250), QColor(255, 238, 170), QColor(222, 205, 240)};
  for (int i = 0; i < 760; ++i) {
    const double x = random.between(0, w);
    const double depth = random.next();
    const double y = 1210 + 230 * std::pow(depth, 0.7);
    const double r = 1.6 + depth * 4.2;
    QColor c = petals[static_cast<int>(random.next() * 3) % 3];
    c.setAlpha(static_cast<int>(30 + depth * 170));
    p.setBrush(c);
    p.drawEllipse(QPointF(x, y), r, r * 0.8);
  }
  return image;
}

QImage WavesPicture() {
  // Every term has whole periods across the tile, so its right edge runs on into its left and its
  // bottom into its top: tiled, no seam shows.
  constexpr int kSide = 320;
  const struct Term {
    int across, down;  // periods across and down the tile
    double amplitude, phase;
  } terms[] = {{1, 3, 1.0, 0.3}, {-2, 5, 0.6, 1.7}, {3, 2, 0.45, 4.0},
               {0, 7, 0.3, 2.2}, {5, -4, 0.2, 5.1}, {-4, 9, 0.15, 0.9}};
  double total = 0;
  for (const Term& t : terms) total += t.amplitude;
  const QColor deep(0x5d, 0x93, 0xab), light(0xb7, 0xd6, 0xdf), crest(0xee, 0xf6, 0xf6);

  QImage image(kSide, kSide, QImage::Format_RGB32);
  for (int y = 0; y < kSide; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < kSide; ++x) {
      double height = 0;
      for (const Term& t : terms) {
        height += t.amplitude * std::sin(2 * kPi * (t.across * x + t.down * y) / kSide + t.phase);
      }
      const double level = 0.5 + 0.5 * height / total;  // 0 in the troughs, 1 on the crests
      QColor c = mix(deep, light, 0.2 + 0.6 * level);
      c = mix(c, crest, 0.35 * std::pow(std::max(0.0, level - 0.75) / 0.25, 2));
      line[x] = c.rgb();
    }
  }
  return image;
}

QImage DuskPicture() {
  const int w = 2560, h = 1440;
  const double horizon = 1050;
  QImage image(w, h, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);

  QLinearGradient sky(0, 0, 0, horizon);
  sky.setColorAt(0.0, QColor(0x1c, 0x21, 0x4b));
  sky.setColorAt(0.25, QColor(0x2c, 0x2f, 0x62));
  sky.setColorAt(0.5, QColor(0x58, 0x43, 0x7c));
  sky.setColorAt(0.8, QColor(0xb8, 0x6c, 0x84));
  sky.setColorAt(1.0, QColor(0xf0, 0xa9, 0x70));
  p.fillRect(image.rect(), sky);

  Lcg random(1999);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 180; ++i) {
    const double x = random.between(0, w);
    const double y = random.between(0, 560);
    const double r = random.between(1.0, 2.6);
    p.setBrush(QColor(255, 250, 235, static_cast<int>(random.between(90, 230) * (1 - y / 700))));
    p.drawEllipse(QPointF(x, y), r, r);
  }

  // A crescent: the moon's disc less a disc a little to one side.
  const QPointF moonAt(900, 380);
  QPainterPath moon;
  moon.addEllipse(moonAt, 60, 60);
  QPainterPath shadow;
  shadow.addEllipse(moonAt + QPointF(30, -19), 55, 55);
  glow(p, moonAt, 170, QColor(255, 245, 220, 40));
  p.setBrush(QColor(0xf6, 0xee, 0xd4));
  p.drawPath(moon.subtracted(shadow));

  const QPointF sun(1580, 965);
  glow(p, sun, 560, QColor(255, 214, 150, 160));
  p.setBrush(QColor(0xff, 0xd9, 0x9a));
  p.drawEllipse(sun, 96, 96);

  p.setBrush(QColor(0x86, 0x58, 0x7c));
  p.drawPath(hill(w, 980, h, {{55, 1500, 0.3}, {24, 540, 2.2}}));
  p.setBrush(QColor(0x52, 0x3a, 0x66));
  p.drawPath(hill(w, 1130, h, {{75, 2000, 2.0}, {27, 680, 0.4}}));
  p.setBrush(QColor(0x2d, 0x24, 0x44));
  p.drawPath(hill(w, 1270, h, {{68, 2500, 4.4}, {20, 820, 1.2}}));
  return image;
}

QByteArray LeafMetafile() {
  // 20.25 x 11.4 inches at 1440 units to the inch: a screen of 1920x1080 at 96 dpi and a few pixels
  // more, so that centred at its own size it still fills such a screen whose reported size in
  // millimetres rounds its density down to 95. The leaf is laid out on a 6 x 4 inch sketch
  // (8640 x 5760) that is scaled up to the frame's height and set in its middle.
  const int w = 29160, h = 16416;
  const double kScale = h / 5760.0;
  const QPointF offset((w - 8640 * kScale) / 2, 0);
  auto place = [&](QPointF sketch) { return (sketch * kScale + offset).toPoint(); };
  auto size = [&](double sketch) { return static_cast<int>(std::lround(sketch * kScale)); };
  // A circle or oval of the sketch, given by its top-left corner and size there.
  auto box = [&](double x, double y, double width, double height) {
    return QRect(place(QPointF(x, y)), QSize(size(width), size(height)));
  };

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
    const int next = width > 0 ? wmf.createPen(colour, size(width)) : wmf.createNullPen();
    wmf.selectObject(next);
    wmf.deleteObject(pen);
    pen = next;
  };

  // Soft shapes in the wide margins, pale enough to stay behind the leaf.
  fill(qRgb(0xe6, 0xef, 0xd8));
  wmf.ellipse(box(-1900, 300, 2400, 2000));
  wmf.ellipse(box(8300, 3300, 2300, 1900));
  fill(qRgb(0xf6, 0xe8, 0xc2));
  wmf.ellipse(box(6000, 520, 1700, 1700));
  fill(qRgb(0xe3, 0xee, 0xd3));
  wmf.ellipse(box(600, 3900, 2600, 1400));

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
    wmf.polygon({place(a + n * wa), place(b + n * wb), place(b - n * wb), place(a - n * wa)});
  };

  fill(qRgb(0x5e, 0x8f, 0x3e));
  quad(at(-0.16, 0), at(0.02, 0), 30, 55);

  QList<QPoint> leaf;
  const int steps = 40;
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    leaf.append(place(at(t, halfWidth(t))));
  }
  for (int i = steps - 1; i > 0; --i) {
    const double t = static_cast<double>(i) / steps;
    leaf.append(place(at(t, -halfWidth(t) * 0.92)));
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
  const QPointF drop1 = at(0.55, 460);
  wmf.ellipse(box(drop1.x() - 150, drop1.y() - 150, 300, 300));
  const QPointF drop2 = at(0.36, -420);
  wmf.ellipse(box(drop2.x() - 95, drop2.y() - 95, 190, 190));

  wmf.deleteObject(brush);
  wmf.deleteObject(pen);
  return wmf.finish();
}

}  // namespace media
