#include "platform/RestWindowKeeper.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QScreen>
#include <QWindow>

namespace lullet {

namespace {

// How long a shown window may take to be mapped before it counts as unmapped: a window manager
// that reparents and animates (mutter) maps a window some time after the program asked.
constexpr qint64 kMapGraceMs = 1000;
constexpr qint64 kMapPollMs = 50;

// The program's own boxes may lie above a held window: the modal ones (the close guard's "must
// wait" box) and those that belong to it.
QWidget* openOwnBox() { return QApplication::activeModalWidget(); }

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

}  // namespace

RestWindowKeeper::RestWindowKeeper(QWidget& window, std::function<bool()> holding)
    : window_(window), holding_(std::move(holding)) {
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
  // A window manager may refuse full screen to a window of fixed size (mutter does).
  window_.setMinimumSize(0, 0);
  window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  window_.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  window_.setWindowState((window_.windowState() & ~Qt::WindowMinimized) | Qt::WindowFullScreen);
  if (shown) restore(facts());
}

RestWindowFacts RestWindowKeeper::facts() const {
  RestWindowFacts facts;
  facts.holding = holds();
  facts.shown = window_.isVisible();
  facts.minimised = window_.isMinimized();
  facts.fullScreen = window_.isFullScreen();
  // A window manager may keep the state it was asked for yet frame the window (fluxbox, for a
  // window mapped anew after another client destroyed the old one).
  const QWindow* handle = window_.windowHandle();
  if (x11_.isListening() && handle && handle->screen() && facts.shown && !facts.minimised)
    facts.fillsScreen = window_.geometry() == handle->screen()->geometry();
  const auto id = static_cast<std::uint32_t>(window_.internalWinId());
  facts.mapped = x11_.isViewable(id);
  if (facts.mapped) seenMapped_ = true;
  facts.mapPending =
      facts.shown && !facts.mapped && !seenMapped_ && clock_.elapsed() - shownAtMs_ < kMapGraceMs;
  facts.covered = facts.mapped && x11_.isCovered(id, ownBoxIds(window_));
  return facts;
}

void RestWindowKeeper::noticed() {
  if (!held_ || !holds()) return;
  lookAgainIn(pacer_.delayForNotice(clock_.elapsed()));
}

void RestWindowKeeper::lookAgainIn(qint64 delayMs) {
  // One look pending at a time, the earliest asked for.
  if (lookTimer_.isActive() && lookTimer_.remainingTime() <= delayMs) return;
  lookTimer_.start(static_cast<int>(delayMs));
}

void RestWindowKeeper::look() {
  if (!held_) return;
  const RestWindowFacts now = facts();
  if (now.mapPending) {
    lookAgainIn(kMapPollMs);
    return;
  }
  if (!RestWindowNeedsRestore(now)) {
    pacer_.settled();
    return;
  }
  restore(now);
  lookAgainIn(pacer_.restored(clock_.elapsed()));
}

void RestWindowKeeper::restore(const RestWindowFacts& facts) {
  if (facts.shown && !facts.mapped) {
    // Another client unmapped the window and the window manager let go of it; the toolkit still
    // takes it for shown. Hidden and shown again, it is mapped anew with its states set.
    window_.hide();
  }
  if (facts.fullScreen && !facts.fillsScreen) {
    // Asked for anew: the window manager only answers a change of state.
    window_.setWindowState(window_.windowState() & ~Qt::WindowFullScreen);
  }
  window_.showFullScreen();
  window_.raise();
  if (QWidget* box = openOwnBox()) {
    // The close guard's box stays usable above the rest screen, with the focus.
    box->raise();
    box->activateWindow();
  } else {
    window_.activateWindow();
  }
}

bool RestWindowKeeper::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched != &window_ && held_) keepAbove(watched);
  if (watched == &window_) {
    switch (event->type()) {
      case QEvent::Show:
        seenMapped_ = false;
        shownAtMs_ = clock_.elapsed();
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
  if (x11_.noticeFor(message, id) != X11WindowFacts::Notice::None) {
    // Looked at from the event loop, after the toolkit has taken in the same event.
    QMetaObject::invokeMethod(
        this, [this] { noticed(); }, Qt::QueuedConnection);
  }
  return false;
}

}  // namespace lullet
