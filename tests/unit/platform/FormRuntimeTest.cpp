// The form life cycle and the error reporter that every handler runs under.
#include "platform/ErrorReporter.h"
#include "platform/FormSlot.h"
#include "platform/RuntimeError.h"
#include "support/ScriptedDialogs.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QtTest>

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
  ProbeForm(Counts& counts, int& cancelWith) : counts_(counts), cancelWith_(cancelWith) {}
  void Form_Load() override { ++counts_.loads; }
  void Form_QueryUnload(int& Cancel, int UnloadMode) override {
    ++counts_.queries;
    counts_.lastMode = UnloadMode;
    Cancel = cancelWith_;
  }
  void Form_Unload(int&) override { ++counts_.unloads; }

 private:
  Counts& counts_;
  int& cancelWith_;
};

void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace

class FormRuntimeTest : public QObject {
  Q_OBJECT

  test::ScriptedDialogs dialogs;
  ErrorReporter errors{dialogs};
  Counts counts;
  int cancelWith = 0;
  int quits = 0;

  std::unique_ptr<FormSlot<ProbeForm>> makeSlot(FormRegistry& registry) {
    return std::make_unique<FormSlot<ProbeForm>>(
        registry, errors, [this] { return std::make_unique<ProbeForm>(counts, cancelWith); });
  }

 private slots:
  void init() {
    counts = {};
    cancelWith = 0;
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
