// What a screen reader finds in each window, read through Qt's accessibility interfaces as the
// desktop's bridge reads them: every control a user can reach or act on has a name, and the
// controls named after the labels beside them read back as the user sees them.
#include "platform/FileListBox.h"
#include "restscreen/RestScreenCover.h"
#include "restscreen/RestScreenCovers.h"
#include "support/TwoMonitors.h"
#include "unit/startup/ApplicationFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QtTest>

using namespace lullet;

namespace {

// Roles of the things a user works with; static text and frames name themselves or need no name.
bool isControl(QAccessible::Role role) {
  switch (role) {
    case QAccessible::PushButton:
    case QAccessible::RadioButton:
    case QAccessible::CheckBox:
    case QAccessible::EditableText:
    case QAccessible::ScrollBar:
    case QAccessible::SpinBox:
    case QAccessible::ComboBox:
    case QAccessible::Slider:
    case QAccessible::List:
    case QAccessible::ListItem:
    case QAccessible::Graphic:
      return true;
    default:
      return false;
  }
}

// The window's interface and all below it, parents first.
QList<QAccessibleInterface*> tree(QWidget& window) {
  QList<QAccessibleInterface*> all{QAccessible::queryAccessibleInterface(&window)};
  for (qsizetype i = 0; i < all.size(); ++i) {
    QAccessibleInterface* parent = all[i];
    if (!parent) continue;
    for (int c = 0; c < parent->childCount(); ++c) all.append(parent->child(c));
  }
  return all;
}

// Where an interface is in its window, for messages: object names from the window down.
QString placeOf(QAccessibleInterface* iface) {
  QStringList names;
  for (QAccessibleInterface* at = iface; at; at = at->parent()) {
    if (at->role() == QAccessible::Application) break;
    names.prepend(at->object() ? at->object()->objectName()
                               : QStringLiteral("[%1]").arg(int(at->role())));
  }
  return names.join(QLatin1Char('/'));
}

QAccessibleInterface* find(QWidget& window, const QString& objectName) {
  for (QAccessibleInterface* iface : tree(window)) {
    if (iface && iface->object() && iface->object()->objectName() == objectName) return iface;
  }
  return nullptr;
}

}  // namespace

class AccessibleNamesTest : public QObject, protected test::ApplicationFixture {
  Q_OBJECT

  // The program at its first run, with the wizard up and one picture in its folder.
  void startWithAPicture() {
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 80));
    QVERIFY(picture.save(folder->filePath(QStringLiteral("calm.bmp")), "BMP"));
    start();
    QVERIFY(app->form1().isLoaded());
  }

  // The window by its form's name, loaded and shown as the user would open it.
  QWidget& window(const QString& form) {
    if (form == QLatin1String("Form1")) return app->form1().get();
    if (form == QLatin1String("About")) {
      app->about().Show();
      return app->about().get();
    }
    Lullet& main = app->lullet().get();
    main.Show();
    if (form == QLatin1String("Saver")) {
      main.Command1->click();  // Preview
      return app->saver().get();
    }
    return main;
  }

 private slots:
  void init() {
    freshFolder();
    shell.available = true;
    startWithAPicture();
  }
  void cleanup() { stop(); }

  void everyControlHasAName_data() {
    QTest::addColumn<QString>("form");
    for (const char* form : {"Lullet", "Form1", "Saver", "About"}) QTest::newRow(form) << form;
  }
  void everyControlHasAName() {
    QFETCH(QString, form);
    app->lullet().get().ImageList->setListIndex(0);
    int controls = 0;
    for (QAccessibleInterface* iface : tree(window(form))) {
      QVERIFY(iface && iface->isValid());
      const QAccessible::State state = iface->state();
      if (state.invisible || !(state.focusable || isControl(iface->role()))) continue;
      ++controls;
      QVERIFY2(!iface->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(placeOf(iface)));
    }
    QVERIFY(controls > 0);
  }

  void namesReadAsTheWindowShows_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    const auto row = [](const char* form, const char* object, const char* name,
                        QAccessible::Role role) {
      QTest::addRow("%s %s", form, object) << form << object << name << int(role);
    };
    row("Lullet", "RestAfter", "Rest after, minutes", QAccessible::EditableText);
    row("Lullet", "VScroll1", "Rest after, more or fewer minutes", QAccessible::ScrollBar);
    row("Lullet", "RestFor", "Rest for, minutes", QAccessible::EditableText);
    row("Lullet", "VScroll2", "Rest for, more or fewer minutes", QAccessible::ScrollBar);
    row("Lullet", "ImageList", "Images", QAccessible::List);
    row("Lullet", "SoundList", "Sounds", QAccessible::List);
    row("Lullet", "Option1", "Center Image", QAccessible::RadioButton);
    row("Lullet", "Check1", "Randomly select images and sounds", QAccessible::CheckBox);
    row("Lullet", "Command1", "Preview", QAccessible::PushButton);
    row("Lullet", "Command3", "About", QAccessible::PushButton);
    row("Saver", "Saver", "Time for a rest", QAccessible::Window);
    row("Saver", "Image1", "calm.bmp", QAccessible::Graphic);
    row("Form1", "Option2", "No , I want to be able to ignore the rest and get back to work.",
        QAccessible::RadioButton);
    row("Form1", "Command1", "Next", QAccessible::PushButton);
    row("About", "Image1", "A pause sign setting like a sun over green hills",
        QAccessible::Graphic);
    row("About", "Command1", "OK", QAccessible::PushButton);
  }
  void namesReadAsTheWindowShows() {
    QFETCH(QString, form);
    QFETCH(QString, object);
    QFETCH(QString, name);
    QFETCH(int, role);
    app->lullet().get().ImageList->setListIndex(0);
    QAccessibleInterface* iface = find(window(form), object);
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(int(iface->role()), role);
  }

  // The field's tip, and what a list is for, are read after the name.
  void descriptionsSayWhatAControlIsFor_data() {
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("description");
    QTest::newRow("RestAfter")
        << "RestAfter"
        << "Use the arrows on the right to change the amount of time between each rest.";
    QTest::newRow("ImageList") << "ImageList"
                               << "The picture a rest shows";
    QTest::newRow("SoundList") << "SoundList"
                               << "The sound that plays as a rest starts";
  }
  void descriptionsSayWhatAControlIsFor() {
    QFETCH(QString, object);
    QFETCH(QString, description);
    QAccessibleInterface* iface = find(window(QStringLiteral("Lullet")), object);
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Description), description);
  }

  // A label names its field for the reader, also as a relation.
  void labelsAreRelatedToTheirFields_data() {
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("label");
    for (const auto& [object, label] :
         {std::pair{"RestAfter", "Label1(0)"}, {"RestFor", "Label1(2)"}})
      QTest::newRow(object) << object << label;
  }
  void labelsAreRelatedToTheirFields() {
    QFETCH(QString, object);
    QFETCH(QString, label);
    QAccessibleInterface* iface = find(window(QStringLiteral("Lullet")), object);
    QVERIFY(iface);
    QStringList labels;
    for (const auto& [related, relation] : iface->relations(QAccessible::Label))
      labels.append(related->object() ? related->object()->objectName() : QString());
    QVERIFY2(labels.contains(label), qPrintable(labels.join(QLatin1Char(' '))));
  }

  // A rest screen without a picture draws a line saying why; a reader can't see drawn text, so
  // the window's description says it.
  void restScreenWithoutAPictureSaysWhy() {
    QVERIFY(folder->writeBytes(QStringLiteral("calm.bmp"), "not a picture"));
    QWidget& saver = window(QStringLiteral("Saver"));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&saver);
    QVERIFY(iface->text(QAccessible::Description).startsWith(QStringLiteral("No usable picture")));
    QAccessibleInterface* image = find(saver, QStringLiteral("Image1"));
    QVERIFY(image);
    QCOMPARE(image->text(QAccessible::Name), QStringLiteral("Rest picture"));
  }

  // The window on the other monitor reads as the rest screen does, and says why it is plain.
  void restScreenCoversReadAsTheRestScreen_data() {
    QTest::addColumn<bool>("picture");
    QTest::newRow("picture") << true;
    QTest::newRow("no picture") << false;
  }
  void restScreenCoversReadAsTheRestScreen() {
    QFETCH(bool, picture);
    if (!picture) QVERIFY(folder->writeBytes(QStringLiteral("calm.bmp"), "not a picture"));
    window(QStringLiteral("Saver"));
    const RestScreenCovers* covers = app->saver().get().covers();
    QVERIFY(covers);
    QCOMPARE(covers->covers().size(), std::size_t(1));
    QWidget& cover = *covers->covers().front();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&cover);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Time for a rest"));
    QCOMPARE(iface->role(), QAccessible::Window);
    QCOMPARE(iface->text(QAccessible::Description).isEmpty(), picture);
    QAccessibleInterface* image = find(cover, QStringLiteral("Image1"));
    QVERIFY(image);
    QCOMPARE(image->text(QAccessible::Name), QStringLiteral("Rest picture"));
    QCOMPARE(image->role(), QAccessible::Graphic);
  }
};

// On two monitors, so that a rest screen has a window on the second one too.
int main(int argc, char** argv) { return test::RunOnTwoMonitors<AccessibleNamesTest>(argc, argv); }
#include "AccessibleNamesTest.moc"
