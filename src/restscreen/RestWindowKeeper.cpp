#include "restscreen/RestWindowKeeper.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

namespace lullet {

namespace {

// How long a shown window may take to be mapped before it counts as unmapped: a window manager
// that reparents and animates (mutter) maps a window some time after the program asked.
constexpr qint64 kMapGraceMs = 1000;

// The program's own boxes may lie above a held window: the modal ones (the close guard's "must
// wait" box) and those that belong to it.
QList<std::uint32_t> ownBoxIds(const QWidget& window) {
  QList<std::uint32_t> ids;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget == &window || !widget->isVisible() || !widget->internalWinId()) continue;
    const QWindow* handle = widget->windowHandle();
    const bool belongs = handle && handle->transientParent() == window.windowHandle();
    const bool popup = widget->windowType() == Qt::Popup || widget->windowType() == Qt::ToolTip;
    if (widget->isModal() || belongs || popup)
      ids.append(static_cast<std::uint32_t>(widget->internalWinId()));
  }
  return ids;
}

// A screen's area in the X server's pixels as the toolkit has it: it keeps the top left corner
// in those pixels and scales the size (so this may be a pixel off under a fractional scale).
QRect scaledGeometry(const QScreen& screen) {
  const QRect area = screen.geometry();
  return QRect(area.topLeft(), (QSizeF(area.size()) * screen.devicePixelRatio()).toSize());
}

}  // namespace

RestWindowKeeper::RestWindowKeeper(QWidget& window, std::function<bool()> holding)
    : window_(window),
      holding_(std::move(holding)),
      actions_(
          window, [this] { return meantScreen(); }, x11_),
      hold_(actions_) {
  clock_.start();
  lookTimer_.setSingleShot(true);
  connect(&lookTimer_, &QTimer::timeout, this, [this] { look(); });
  window_.installEventFilter(this);
}

RestWindowKeeper::~RestWindowKeeper() {
  if (filtering_ && QCoreApplication::instance())
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

void RestWindowKeeper::refresh() {
  const bool hold = holds();
  if (hold == held_) return;
  held_ = hold;
  if (!hold) {
    // Nothing is kept any more; a shown window is about to go (the rest is over), so it is not
    // turned back into an ordinary window in front of the user.
    lookTimer_.stop();
    qApp->removeEventFilter(this);
    if (!window_.isVisible()) {
      window_.setWindowFlag(Qt::WindowStaysOnTopHint, false);
      window_.setWindowState(window_.windowState() & ~Qt::WindowFullScreen);
    }
    return;
  }
  // Watches the program's boxes that open during the rest, to put them above it.
  qApp->installEventFilter(this);
  if (x11_.isListening() && !filtering_) {
    x11_.listenToStacking();
    QCoreApplication::instance()->installNativeEventFilter(this);
    filtering_ = true;
  }
  // Set before the window shows (a change of flags hides a shown window), so that the window
  // manager maps it straight into its place above the others and the docks.
  const bool shown = window_.isVisible();
  keepFullScreenSize();
  window_.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  window_.setWindowState((window_.windowState() & ~Qt::WindowMinimized) | Qt::WindowFullScreen);
  if (shown) {
    listenToFrame();
    hold_.putInPlace(facts());
  }
}

RestWindowFacts RestWindowKeeper::facts() const {
  RestWindowFacts facts;
  facts.holding = holds();
  facts.shown = window_.isVisible();
  facts.minimised = window_.isMinimized();
  facts.fullScreen = window_.isFullScreen();
  facts.ownBoxOpen = RestWindowQtActions::openOwnBox() != nullptr;
  const auto id = static_cast<std::uint32_t>(window_.internalWinId());
  facts.mapped = x11_.isViewable(id);
  if (facts.mapped) seenMapped_ = true;
  facts.mapPending =
      facts.shown && !facts.mapped && !seenMapped_ && clock_.elapsed() - shownAtMs_ < kMapGraceMs;
  facts.covered = facts.mapped && x11_.isCovered(id, ownBoxIds(window_));
  // Another application was activated (Alt+Tab, a shell's request, a window opened mid-rest).
  facts.focusElsewhere = QGuiApplication::focusWindow() == nullptr;
  if (facts.shown && facts.mapped && !facts.minimised) {
    // Where the X server has it, not where the toolkit thinks it is: the toolkit may lag behind
    // the window manager, or take a frame for the window's own place.
    const X11WindowFacts::Place place = x11_.placeOf(id);
    facts.inside = place.inside;
    facts.outline = place.outline;
    facts.monitor = monitorOf(meantScreen());
    facts.toolkitSize = (QSizeF(window_.size()) * window_.devicePixelRatioF()).toSize();
    facts.windowManaged = x11_.windowManagerRunning();
    const X11WindowFacts::WmStates states = x11_.wmStatesOf(id);
    facts.fullScreenGranted = states.fullScreen;
    facts.keptBelow = states.below;
  }
  return facts;
}

QScreen* RestWindowKeeper::meantScreen() const {
  if (meantFor_ && QGuiApplication::screens().contains(meantFor_.data())) return meantFor_;
  return window_.screen();
}

QRect RestWindowKeeper::monitorOf(QScreen* screen) const {
  if (!screen || !x11_.isListening()) return QRect();
  // The monitor as the X server has it, to the pixel; the toolkit's screen scaled if it has none
  // of that name.
  const QRect monitor = x11_.monitorNamed(screen->name().toUtf8());
  return monitor.isEmpty() ? scaledGeometry(*screen) : monitor;
}

void RestWindowKeeper::keepFullScreenSize() {
  // A window manager may refuse full screen to a window of fixed size (mutter does).
  window_.setMinimumSize(0, 0);
  window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void RestWindowKeeper::prepareToMap() {
  // The show event comes before the window is mapped: a window shown anew (after another client
  // destroyed the old one) is mapped full screen straight away.
  keepFullScreenSize();
  if (!window_.isFullScreen())
    window_.setWindowState((window_.windowState() & ~Qt::WindowMinimized) | Qt::WindowFullScreen);
  // The size the window manager keeps for it outside full screen: not the whole monitor's, as the
  // program sized it. Only the size: under a scale factor, a full screen window also moved before
  // it was mapped came out 32767 pixels wide and high on fluxbox.
  const QScreen* screen = meantScreen();
  if (!x11_.isListening() || !screen) return;
  const QSize size = RestWindowNormalPlace(screen->geometry()).size();
  // Sized in the place the program gave it, which the window takes as it maps. Not by resize():
  // that sizes the toolkit's own window where it lay before the program placed it (at first the
  // first monitor's corner), moving it there, and the toolkit reports that monitor as the window's
  // screen a while after the window was mapped on its own.
  const QRect place = window_.geometry();
  if (place.size() != size) window_.setGeometry(QRect(place.topLeft(), size));
}

void RestWindowKeeper::listenToFrame() {
  const auto id = static_cast<std::uint32_t>(window_.internalWinId());
  if (!x11_.isListening() || id == 0) return;
  // A window made anew has another id.
  if (id != visibilityOf_) {
    x11_.listenToVisibility(id);
    visibilityOf_ = id;
  }
  const std::uint32_t top = x11_.placeOf(id).topLevel;
  if (top == 0 || top == frame_) return;
  frame_ = top == id ? 0 : top;
  x11_.listenToFrame(frame_);
}

void RestWindowKeeper::noticed() {
  if (!held_ || !holds()) return;
  lookAgainIn(hold_.delayForNotice(clock_.elapsed()));
}

void RestWindowKeeper::lookAgainIn(qint64 delayMs) {
  // One look pending at a time, the earliest asked for.
  if (lookTimer_.isActive() && lookTimer_.remainingTime() <= delayMs) return;
  lookTimer_.start(static_cast<int>(delayMs));
}

void RestWindowKeeper::look() {
  if (!held_) return;
  listenToFrame();
  if (const auto next = hold_.look(facts(), clock_.elapsed())) lookAgainIn(*next);
}

bool RestWindowKeeper::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched != &window_ && held_) keepAbove(watched);
  if (watched == &window_) {
    switch (event->type()) {
      case QEvent::Show:
        seenMapped_ = false;
        shownAtMs_ = clock_.elapsed();
        if (held_) prepareToMap();
        // A window shown anew is looked at once mapped: a window manager may map it elsewhere
        // than it keeps a full screen window.
        noticed();
        break;
      case QEvent::WindowStateChange:
      case QEvent::WindowDeactivate:
        noticed();
        break;
      default:
        break;
    }
  }
  return QObject::eventFilter(watched, event);
}

void RestWindowKeeper::keepAbove(QObject* shown) {
  // A box of ours that opens during the rest (the close guard's "must wait") belongs to the rest
  // window, so that the window manager keeps it above the rest and lets it have the focus. Set
  // before the box is mapped: the show event comes first.
  auto* box = qobject_cast<QDialog*>(shown);
  if (!box || !box->isWindow() || box->parentWidget()) return;
  QWindow* handle = box->windowHandle();
  if (handle && window_.windowHandle() && handle != window_.windowHandle())
    handle->setTransientParent(window_.windowHandle());
}

bool RestWindowKeeper::nativeEventFilter(const QByteArray& eventType, void* message,
                                         qintptr* /*result*/) {
  if (!held_ || eventType != QByteArrayLiteral("xcb_generic_event_t")) return false;
  const auto id = static_cast<std::uint32_t>(window_.internalWinId());
  const X11WindowFacts::Notice notice = x11_.noticeFor(message, id, frame_);
  if (notice != X11WindowFacts::Notice::None) {
    // Looked at from the event loop, after the toolkit has taken in the same event.
    QMetaObject::invokeMethod(
        this, [this] { noticed(); }, Qt::QueuedConnection);
  }
  // Kept from the toolkit, which goes on with the size the server gives the window.
  return notice == X11WindowFacts::Notice::SizeBeyondScreens;
}

}  // namespace lullet
