// The help pages in the source tree, as the Help button opens them: every page is well-formed and
// reachable from index.html, and every link and picture they name is there.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QUrl>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// Reads the help pages as XML and tests them in two ways: one row per page checks that page's own
// content, and one walk from index.html follows the links between pages. Both get their data
// through page(), which parses a file when it is first asked for and keeps the result in a hash. A
// page that cannot be read or parsed is described in its error text, so the reader itself asserts
// nothing. The folder's path is compiled in.
const QString kHelpDir = QStringLiteral(LULLET_HELP_SOURCE_DIR);

struct Page {
  QString error;  // empty when the page parsed
  QString lang;   // of <html>
  QString title;
  QStringList links;  // href and src values, in order
  QSet<QString> ids;  // id attributes, the targets of #fragments
  int imagesWithoutAlt = 0;
};

// On a parse error the page keeps what was read up to that point, next to the error text.
Page readPage(const QString& path) {
  Page page;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    page.error = QStringLiteral("cannot be read");
    return page;
  }
  QXmlStreamReader xml(&file);
  bool inTitle = false;
  // atEnd() also turns true on a parse error, so a malformed page ends the loop as well.
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      const auto attributes = xml.attributes();
      if (xml.name() == u"html") page.lang = attributes.value(QLatin1String("lang")).toString();
      if (xml.name() == u"title") inTitle = true;
      // A missing alt and an empty one both give an empty value here, so both are counted.
      if (xml.name() == u"img" && attributes.value(QLatin1String("alt")).isEmpty())
        ++page.imagesWithoutAlt;
      // The element's name plays no part, so the href of a stylesheet is collected like that of a
      // link in the text.
      for (const QLatin1String name : {QLatin1String("href"), QLatin1String("src")})
        if (attributes.hasAttribute(name)) page.links.append(attributes.value(name).toString());
      if (attributes.hasAttribute(QLatin1String("id")))
        page.ids.insert(attributes.value(QLatin1String("id")).toString());
    } else if (xml.isEndElement() && xml.name() == u"title") {
      inTitle = false;
    } else if (xml.isCharacters() && inTitle) {
      // A title can arrive in several pieces, for instance when an XML comment splits it. The
      // pieces are joined, but each is trimmed first, so blanks at the split are lost.
      page.title += xml.text().toString().trimmed();
    }
  }
  if (xml.hasError())
    page.error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
  return page;
}

}  // namespace

class HelpPagesTest : public QObject {
  Q_OBJECT

  QHash<QString, Page> pages;  // by absolute path

  // The key is the path as given: the same file under two spellings is parsed twice.
  const Page& page(const QString& path) {
    if (!pages.contains(path)) pages.insert(path, readPage(path));
    return pages[path];
  }

 private slots:
  void everyPageIsWellFormedAndTitled_data() {
    QTest::addColumn<QString>("path");
    const QStringList names = QDir(kHelpDir).entryList({QStringLiteral("*.html")}, QDir::Files);
    // A wrong or empty folder fails here instead of quietly giving no rows.
    QVERIFY(names.contains(QStringLiteral("index.html")));
    for (const QString& name : names) QTest::newRow(qPrintable(name)) << kHelpDir + u'/' + name;
  }
  void everyPageIsWellFormedAndTitled() {
    QFETCH(QString, path);
    const Page& p = page(path);
    QVERIFY2(p.error.isEmpty(), qPrintable(p.error));
    QCOMPARE(p.lang, QStringLiteral("en"));
    QVERIFY(p.title.endsWith(QLatin1String("Lullet Help")));
    QCOMPARE(p.imagesWithoutAlt, 0);
  }

  void linksResolveAndEveryPageIsReachable() {
    QSet<QString> reached;
    QStringList queue{QFileInfo(kHelpDir + QStringLiteral("/index.html")).canonicalFilePath()};
    QStringList problems;
    while (!queue.isEmpty()) {
      const QString path = queue.takeFirst();
      // A page is queued again for each link to it; this check is what ends the walk when pages
      // link in a circle.
      if (reached.contains(path)) continue;
      reached.insert(path);
      const QString name = QFileInfo(path).fileName();
      for (const QString& link : page(path).links) {
        const QUrl url(link);
        if (url.scheme() == QLatin1String("https")) continue;
        // The raw text is tested besides the path because "//host" parses as a host with an empty
        // path.
        if (!url.scheme().isEmpty() || url.path().startsWith(u'/') || link.startsWith(u'/')) {
          problems.append(name + QStringLiteral(": not a relative or https link: ") + link);
          continue;
        }
        // A bare "#top" has an empty path and means the page it stands on. Other links are
        // resolved from the linking page's own folder.
        const QString target =
            url.path().isEmpty() ? path
                                 : QFileInfo(QFileInfo(path).dir(), url.path()).absoluteFilePath();
        const QFileInfo targetInfo(target);
        if (!targetInfo.isFile()) {
          problems.append(name + QStringLiteral(": broken link ") + link);
          continue;
        }
        // The canonical path has no ".." or symbolic links, so a page counts once in the reached
        // set however it is linked.
        const QString canonical = targetInfo.canonicalFilePath();
        // The closing slash keeps a sibling such as "help2" from passing as part of "help".
        if (!canonical.startsWith(QFileInfo(kHelpDir).canonicalFilePath() + u'/'))
          problems.append(name + QStringLiteral(": link leaves the help folder: ") + link);
        // Pictures and stylesheets need only exist; pages are also searched for the fragment and
        // walked in turn.
        if (!canonical.endsWith(QLatin1String(".html"))) continue;
        if (url.hasFragment() && !page(canonical).ids.contains(url.fragment()))
          problems.append(name + QStringLiteral(": no #") + url.fragment() +
                          QStringLiteral(" in ") + targetInfo.fileName());
        queue.append(canonical);
      }
    }
    for (const QString& name : QDir(kHelpDir).entryList({QStringLiteral("*.html")}, QDir::Files)) {
      if (!reached.contains(QFileInfo(kHelpDir + u'/' + name).canonicalFilePath()))
        problems.append(name + QStringLiteral(" is not reachable from index.html"));
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    // At least one link must have led from the index to another page.
    QVERIFY(reached.size() > 1);
  }
};

// Reading files needs no window system, so this test runs without a GUI application.
QTEST_GUILESS_MAIN(HelpPagesTest)
#include "HelpPagesTest.moc"
