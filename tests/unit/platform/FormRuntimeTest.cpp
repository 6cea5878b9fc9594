// The form life cycle and the error reporter that every handler runs under.
#include "base/ErrorReporter.h"
#include "base/RuntimeError.h"
#include "platform/FormSlot.h"
#include "support/ScriptedDialogs.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QtTest>

#include <xcb/xcb.h>

using namespace lullet;

namespace {

struct Counts {
  int loads = 0;
  int queries = 0;
  int unloads = 0;
  int lastMode = -1;
};

class ProbeForm : public Form {
 public:
  ProbeForm(Counts& counts, int& cancelWith, bool& comesBack)
      : counts_(counts), cancelWith_(cancelWith), comesBack_(comesBack) {}
  void Form_Load() override { ++counts_.loads; }
  void Form_QueryUnload(int& Cancel, int UnloadMode) override {
    ++counts_.queries;
    counts_.lastMode = UnloadMode;
    Cancel = cancelWith_;
  }
  void Form_Unload(int&) override { ++counts_.unloads; }
  bool comesBackWhenWindowLost() const override { return comesBack_; }

 private:
  Counts& counts_;
  int& cancelWith_;
  bool& comesBack_;
};

void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

const QByteArray kXcbEvent = QByteArrayLiteral("xcb_generic_event_t");

// What the X server sends when another client destroys `window`, as seen by `listener`.
xcb_destroy_notify_event_t destroyNotify(WId window, WId listener) {
  xcb_destroy_notify_event_t event{};
  event.response_type = XCB_DESTROY_NOTIFY;
  event.event = static_cast<xcb_window_t>(listener);
  event.window = static_cast<xcb_window_t>(window);
  return event;
}

xcb_generic_error_t badWindow(WId window) {
  xcb_generic_error_t error{};
  error.response_type = 0;
  error.error_code = 3;  // BadWindow
  error.resource_id = static_cast<std::uint32_t>(window);
  return error;
}

// Delivers the notice that the window of `form` was destroyed from outside, then lets the
// queued report run.
void destroyFromOutside(NativeWindowWatch& watch, QWidget& form) {
  const WId id = form.winId();
  auto notice = destroyNotify(id, id);
  QVERIFY(!watch.nativeEventFilter(kXcbEvent, &notice, nullptr));  // Qt still sees it
  QCoreApplication::processEvents();
}

}  // namespace

class FormRuntimeTest : public QObject {
  Q_OBJECT

  test::ScriptedDialogs dialogs;
  ErrorReporter errors{dialogs};
  Counts counts;
  int cancelWith = 0;
  bool comesBack = false;
  int quits = 0;

  std::unique_ptr<FormSlot<ProbeForm>> makeSlot(FormRegistry& registry) {
    return std::make_unique<FormSlot<ProbeForm>>(registry, errors, [this] {
      return std::make_unique<ProbeForm>(counts, cancelWith, comesBack);
    });
  }

 private slots:
  void init() {
    counts = {};
    cancelWith = 0;
    comesBack = false;
    quits = 0;
  }

  void firstReferenceCreatesHiddenAndLoadsOnce() {
    FormRegistry registry([this] { ++quits; });
    auto slot = makeSlot(registry);
    QVERIFY(!slot->isLoaded());
    ProbeForm& form = slot->get();
    QCOMPARE(&slot->get(), &form);
    QVERIFY(!form.isVisible());
    QCOMPARE(counts.loads, 1);
    QCOMPARE(registry.loadedCount(), 1);
  }

  void queryUnloadCanKeepTheForm() {
    FormRegistry registry([this] { ++quits; });
    auto slot = makeSlot(registry);
    slot->get();
    cancelWith = 1;
    QVERIFY(!slot->Unload());
    QVERIFY(slot->isLoaded());
    QCOMPARE(counts.unloads, 0);
    QCOMPARE(quits, 0);
  }

  void closeBoxGoesThroughQueryUnload() {
    FormRegistry registry([this] { ++quits; });
    auto slot = makeSlot(registry);
    slot->Show();
    QVERIFY(slot->get().isVisible());
    cancelWith = 1;
    slot->get().close();
    QCOMPARE(counts.lastMode, unload_mode::ControlMenu);
    QVERIFY(slot->get().isVisible());

    cancelWith = 0;
    QPointer<ProbeForm> form = &slot->get();
    form->close();
    QVERIFY(!slot->isLoaded());
    QCOMPARE(counts.unloads, 1);
    flushDeletes();
    QVERIFY(form.isNull());
  }

  void programEndsWhenTheLastFormUnloads() {
    FormRegistry registry([this] { ++quits; });
    auto first = makeSlot(registry);
    auto second = makeSlot(registry);
    first->get();
    second->get();
    QVERIFY(first->Unload());
    QCOMPARE(quits, 0);
    QVERIFY(second->Unload());
    QCOMPARE(quits, 1);
  }

  void unloadedFormComesBackFreshUnlessRetired() {
    FormRegistry registry([this] { ++quits; });
    auto slot = makeSlot(registry);
    slot->get();
    QVERIFY(slot->Unload());
    slot->get();
    QCOMPARE(counts.loads, 2);

    slot->setRetireOnUnload(true);
    QVERIFY(slot->Unload());
    QVERIFY(slot->tryGet() == nullptr);
    QVERIFY_THROWS_EXCEPTION(RuntimeError, slot->get());
    QCOMPARE(counts.loads, 2);
  }

  // A window destroyed by another client: a shown form is closed the normal way, or comes back in
  // a new window when it says so or refuses to close; a hidden one just lets the window go.
  void windowDestroyedFromOutside_data() {
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("formComesBack");
    QTest::addColumn<int>("cancel");
    QTest::addColumn<int>("queries");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("shown: closed") << true << false << 0 << 1 << false;
    QTest::newRow("shown, refuses to close: back") << true << false << 1 << 1 << true;
    QTest::newRow("shown, comes back: no question") << true << true << 0 << 0 << true;
    QTest::newRow("hidden: stays hidden") << false << false << 0 << 0 << true;
  }
  void windowDestroyedFromOutside() {
    QFETCH(bool, shown);
    QFETCH(bool, formComesBack);
    QFETCH(int, cancel);
    QFETCH(int, queries);
    QFETCH(bool, loaded);
    comesBack = formComesBack;
    cancelWith = cancel;
    FormRegistry registry([this] { ++quits; });
    auto slot = makeSlot(registry);
    ProbeForm& form = slot->get();
    if (shown) slot->Show();
    const WId lost = form.winId();

    destroyFromOutside(slot->windowWatch(), form);
    QCOMPARE(counts.queries, queries);
    if (queries > 0) QCOMPARE(counts.lastMode, unload_mode::ControlMenu);
    QCOMPARE(slot->isLoaded(), loaded);
    QCOMPARE(counts.unloads, loaded ? 0 : 1);
    QCOMPARE(quits, loaded ? 0 : 1);
    if (loaded) {
      QCOMPARE(form.isVisible(), shown);
      QVERIFY(form.internalWinId() != lost);  // a new window, or none until the next show
      // Qt's own requests on the lost window fail; those errors are expected and kept quiet.
      auto error = badWindow(lost);
      QVERIFY(slot->windowWatch().nativeEventFilter(kXcbEvent, &error, nullptr));
      // The new window is watched like the first.
      slot->Show();
      QVERIFY(form.isVisible());
      counts = {};
      comesBack = false;
      cancelWith = 0;
      destroyFromOutside(slot->windowWatch(), form);
      QVERIFY(!slot->isLoaded());
    }
  }

  void onlyTheFormsOwnWindowCounts() {
    FormRegistry registry([this] { ++quits; });
    auto slot = makeSlot(registry);
    slot->Show();
    NativeWindowWatch& watch = slot->windowWatch();
    const WId id = slot->get().winId();
    QWidget other;
    other.show();

    auto ofAnother = destroyNotify(other.winId(), other.winId());
    auto seenByParent = destroyNotify(id, other.winId());
    auto wrongKind = destroyNotify(id, id);
    wrongKind.response_type = XCB_UNMAP_NOTIFY;
    for (auto* notice : {&ofAnother, &seenByParent, &wrongKind})
      QVERIFY(!watch.nativeEventFilter(kXcbEvent, notice, nullptr));
    auto right = destroyNotify(id, id);
    QVERIFY(!watch.nativeEventFilter(QByteArrayLiteral("windows_generic_MSG"), &right, nullptr));
    QCoreApplication::processEvents();
    QVERIFY(slot->isLoaded());
    QCOMPARE(counts.queries, 0);

    // Errors about windows that were not lost are Qt's to report.
    auto error = badWindow(id);
    QVERIFY(!watch.nativeEventFilter(kXcbEvent, &error, nullptr));
    // Off X11 nothing is watched at all.
    QCOMPARE(watch.isListening(), QGuiApplication::platformName() == QLatin1String("xcb"));
  }

  // A window minimised to the taskbar comes back with Show. Where the window system never says
  // that it came back (Wayland), the window is mapped anew; elsewhere it is restored in place.
  void showBringsBackAMinimisedWindow_data() {
    QTest::addColumn<bool>("reportsMinimised");
    QTest::addColumn<int>("hides");
    QTest::newRow("X11") << true << 0;
    QTest::newRow("Wayland") << false << 1;
  }
  void showBringsBackAMinimisedWindow() {
    QFETCH(bool, reportsMinimised);
    QFETCH(int, hides);
    Form form;
    form.setWindowSystemReportsMinimised(reportsMinimised);
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.minimiseToTaskbar();
    int hidden = 0;
    struct HideCounter : QObject {
      int& n;
      explicit HideCounter(int& count) : n(count) {}
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide) ++n;
        return false;
      }
    } counter(hidden);
    form.installEventFilter(&counter);
    form.Show();
    QCOMPARE(hidden, hides);
    QVERIFY(form.isVisible());
    QVERIFY(!form.isMinimized());
    // Shown again, nothing is remapped.
    form.Show();
    QCOMPARE(hidden, hides);
  }

  void errorsAreReportedOnceAndTheProgramGoesOn() {
    dialogs.shown.clear();
    errors.run([] { throw RuntimeError::overflow(); });
    QCOMPARE(dialogs.prompts(), QStringList{QStringLiteral("Run-time error '6':\n\nOverflow")});
    QCOMPARE(dialogs.shown[0].title, QStringLiteral("Lullet"));

    // The same error at every tick is shown only the first time.
    errors.run([] { throw RuntimeError::overflow(); });
    QCOMPARE(dialogs.shown.size(), 1);
    errors.run([] { throw std::runtime_error("boom"); });
    QCOMPARE(dialogs.shown.size(), 2);
    QVERIFY(dialogs.shown[1].prompt.contains(QStringLiteral("boom")));
  }

  void onlyOneErrorBoxAtATime() {
    test::ScriptedDialogs nested;
    ErrorReporter reporter(nested);
    nested.whileOpen = [&] {
      nested.whileOpen = nullptr;
      reporter.run([] { throw RuntimeError::typeMismatch(); });
    };
    reporter.run([] { throw RuntimeError::overflow(); });
    QCOMPARE(nested.shown.size(), 1);
    QCOMPARE(reporter.reportedCount(), 2);
  }
};

QTEST_MAIN(FormRuntimeTest)
#include "FormRuntimeTest.moc"
