#include "mainwindow/AboutWindow.h"

#include "base/ErrorReporter.h"
#include "platform/WindowPlacement.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadialGradient>
#include <QRawFont>
#include <QtGlobal>

namespace lullet {

namespace {

// Script faces, best first: Dancing Script comes with the build's font package (Debian's
// fonts-dancingscript); the URW chancery face is on most systems with Ghostscript's fonts.
const char* const kScriptFaces[] = {"Dancing Script", "Z003", "URW Chancery L"};

bool showsEveryCharacter(const QFont& font, const QString& text) {
  const QRawFont raw = QRawFont::fromFont(font);
  if (!raw.isValid()) return false;
  for (const QChar ch : text) {
    if (!ch.isSpace() && !raw.supportsCharacter(ch)) return false;
  }
  return true;
}

QLabel* makeLabel(QWidget* parent, const char* name, const Units& units, QRect twips,
                  const QString& text, Qt::Alignment alignment) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->setAlignment(alignment | Qt::AlignVCenter);
  units.place(*label, twips.x(), twips.y(), twips.width(), twips.height());
  return label;
}

// A gentle hill line across the picture: `base` is its mean height, `swell` how far it rises and
// falls, `phase` where along the width its first crest lies (all as fractions of the picture).
QPainterPath hill(const QSizeF& size, qreal base, qreal swell, qreal phase) {
  const qreal w = size.width();
  const qreal h = size.height();
  QPainterPath path(QPointF(0, h));
  const int steps = 48;
  for (int i = 0; i <= steps; ++i) {
    const qreal x = i / qreal(steps);
    const qreal wave =
        qSin((x + phase) * 2 * M_PI) * 0.6 + qSin((x * 2.3 + phase) * 2 * M_PI) * 0.4;
    path.lineTo(x * w, (base - swell * wave) * h);
  }
  path.lineTo(w, h);
  path.closeSubpath();
  return path;
}

}  // namespace

QFont aboutTitleFont(const QString& text, double pointSize) {
  const QStringList installed = QFontDatabase::families();
  for (const char* face : kScriptFaces) {
    const QString family = QLatin1String(face);
    if (!installed.contains(family, Qt::CaseInsensitive)) continue;
    QFont font(family);
    font.setPointSizeF(pointSize);
    // Font matching may hand back a stand-in for a family it lists; only the real face will do.
    if (QFontInfo(font).family().compare(family, Qt::CaseInsensitive) != 0) continue;
    if (showsEveryCharacter(font, text)) return font;
  }
  QFont font;
  font.setFamilies({QStringLiteral("DejaVu Serif"), QStringLiteral("Liberation Serif"),
                    QStringLiteral("Noto Serif"), QStringLiteral("serif")});
  font.setStyleHint(QFont::Serif);
  font.setItalic(true);
  font.setPointSizeF(pointSize);
  return font;
}

QPixmap aboutPicture(const QSize& size, qreal devicePixelRatio) {
  QPixmap pixmap(size * devicePixelRatio);
  pixmap.setDevicePixelRatio(devicePixelRatio);
  const QSizeF s = size;
  const qreal w = s.width();
  const qreal h = s.height();
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);

  // Evening sky, pale blue fading to a warm horizon.
  QLinearGradient sky(0, 0, 0, h * 0.75);
  sky.setColorAt(0, QColor(188, 220, 236));
  sky.setColorAt(0.65, QColor(236, 238, 222));
  sky.setColorAt(1, QColor(250, 230, 196));
  painter.fillRect(QRectF(QPointF(0, 0), s), sky);

  // The pause sign as a low sun, with a soft glow around it.
  const qreal r = h * 0.24;
  const QPointF sun(w * 0.7, h * 0.5);
  QRadialGradient glow(sun, r * 2.6);
  glow.setColorAt(0, QColor(255, 246, 214, 230));
  glow.setColorAt(0.45, QColor(255, 240, 200, 110));
  glow.setColorAt(1, QColor(255, 240, 200, 0));
  painter.setPen(Qt::NoPen);
  painter.setBrush(glow);
  painter.drawEllipse(sun, r * 2.6, r * 2.6);
  painter.setPen(QPen(QColor(20, 90, 50), r / 7));
  painter.setBrush(QColor(46, 160, 90));
  painter.drawEllipse(sun, r, r);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  const qreal barW = r * 0.28;
  const qreal barH = r * 1.1;
  const qreal gap = r * 0.22;
  painter.drawRoundedRect(QRectF(sun.x() - gap - barW, sun.y() - barH / 2, barW, barH), r / 20,
                          r / 20);
  painter.drawRoundedRect(QRectF(sun.x() + gap, sun.y() - barH / 2, barW, barH), r / 20, r / 20);

  // Three rows of hills, paler with distance; the nearest hides the sun's lower part.
  painter.setBrush(QColor(168, 208, 172));
  painter.drawPath(hill(s, 0.62, 0.06, 0.15));
  painter.setBrush(QColor(108, 178, 124));
  painter.drawPath(hill(s, 0.74, 0.07, 0.55));
  painter.setBrush(QColor(58, 140, 86));
  painter.drawPath(hill(s, 0.88, 0.05, 0.9));
  return pixmap;
}

About::About(Services services, const Units& units) : services_(std::move(services)) {
  setObjectName(QStringLiteral("About"));
  setWindowTitle(QStringLiteral("About RSI/OOS Lullet"));
  setFixedSize(units.pixelsX(6120), units.pixelsY(3840));

  Label1 = makeLabel(this, "Label1", units, QRect(120, 0, 5895, 255),
                     QStringLiteral("RSI/OOS Lullet is a product from ......"), Qt::AlignHCenter);

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  units.place(*Image1, 0, 360, 6060, 1785);
  Image1->setScaledContents(true);
  Image1->setPixmap(aboutPicture(Image1->size(), devicePixelRatioF()));
  Image1->setAccessibleName(QStringLiteral("A pause sign setting like a sun over green hills"));

  const QString title = QStringLiteral("RSI/OOS Lullet V 1.0");
  Label2 = makeLabel(this, "Label2", units, QRect(120, 2280, 5895, 495), title, Qt::AlignHCenter);
  Label2->setFont(aboutTitleFont(title, 20.25));
  // The desktop's highlighted-text colour, so the title follows the colour scheme; it stands on
  // the highlight colour it is made for, as on the window's own background it could vanish.
  QPalette palette = Label2->palette();
  palette.setColor(QPalette::WindowText, palette.color(QPalette::HighlightedText));
  palette.setColor(QPalette::Window, palette.color(QPalette::Highlight));
  Label2->setPalette(palette);
  Label2->setAutoFillBackground(true);

  Label3 = makeLabel(this, "Label3", units, QRect(0, 2760, 6135, 255),
                     QStringLiteral("Made to help you rest your hands, arms and eyes."),
                     Qt::AlignHCenter);
  Label5 = makeLabel(this, "Label5", units, QRect(0, 3120, 6135, 255),
                     QStringLiteral("More about Lullet: the Help button in the settings window."),
                     Qt::AlignHCenter);
  Label4 = makeLabel(this, "Label4", units, QRect(0, 3480, 3015, 255),
                     QStringLiteral("Built with Qt %1.").arg(QLatin1String(QT_VERSION_STR)),
                     Qt::AlignLeft);

  Command1 = new QPushButton(QStringLiteral("OK"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  units.place(*Command1, 4320, 3480, 1695, 255);
  connect(Command1, &QPushButton::clicked, this,
          [this] { services_.errors.run([this] { Command1_Click(); }); });

  CentreOnScreen(*this);
}

void About::Command1_Click() { services_.unloadAbout(); }

}  // namespace lullet
