/*
 * Lists a folder's files that match the masks and reports selection as Click. A new folder or
 * pattern goes through Refresh, which rebuilds the rows. Methods that move the selection set
 * selectingFromCode_ to mute the widget's own signal, then emit Click once themselves; Refresh
 * emits none.
 */
#include "platform/FileListBox.h"

#include "base/FileMask.h"
#include "base/RuntimeError.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace lullet {

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(this, &QListWidget::itemSelectionChanged, this, [this] {
    if (!selectingFromCode_) emit Click();
  });
}

QStringList FileListBox::masksOf(const QString& pattern) {
  QStringList masks;
  for (QString mask : pattern.split(u';')) {
    mask = mask.trimmed();
    mask.remove(u'"');
    // Blanks inside the quotes are exposed only now: `" *.jpg "` still has them after the first
    // trim.
    mask = mask.trimmed();
    if (!mask.isEmpty()) masks.append(mask);
  }
  return masks;
}

void FileListBox::setPath(const QString& folder) {
  const QFileInfo info(folder);
  // Thrown before path_ changes, so a failed call keeps the old folder and rows.
  if (!info.isDir()) throw RuntimeError(err::PathNotFound, QStringLiteral("Path not found"));
  path_ = info.absoluteFilePath();
  Refresh();
}

void FileListBox::setPattern(const QString& pattern) {
  pattern_ = pattern;
  Refresh();
}

void FileListBox::Refresh() {
  QStringList names;
  if (!path_.isEmpty()) {
    const QStringList masks = masksOf(pattern_);
    const QStringList all =
        QDir(path_).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString& name : all) {
      if (matchesAnyMask(name, masks)) names.append(name);
    }
    // Names equal but for case fall back to an exact comparison, so "A.jpg" always precedes
    // "a.jpg".
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
      const int byCase = a.compare(b, Qt::CaseInsensitive);
      return byCase != 0 ? byCase < 0 : a < b;
    });
  }
  selectingFromCode_ = true;
  clear();
  addItems(names);
  selectingFromCode_ = false;
}

QString FileListBox::FileName() const {
  const QListWidgetItem* item = currentItem();
  // A row can stay current after setSelected deselects it, so being current is not enough.
  return item && item->isSelected() ? item->text() : QString();
}

void FileListBox::checkIndex(int index) const {
  if (index < -1 || index >= count()) throw RuntimeError::invalidProperty();
}

void FileListBox::setListIndex(int index) {
  checkIndex(index);
  selectingFromCode_ = true;
  if (index < 0) {
    setCurrentRow(-1);
    clearSelection();
  } else {
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
  }
  selectingFromCode_ = false;
  // Raised even when the row was already selected and the widget would signal no change.
  emit Click();
}

bool FileListBox::Selected(int index) const {
  // Here -1 is accepted and gives false; setSelected and List reject it.
  checkIndex(index);
  return index >= 0 && item(index)->isSelected();
}

void FileListBox::setSelected(int index, bool selected) {
  if (index < 0 || index >= count()) throw RuntimeError::invalidProperty();
  selectingFromCode_ = true;
  if (selected) {
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
  } else {
    item(index)->setSelected(false);
  }
  selectingFromCode_ = false;
  emit Click();
}

QString FileListBox::List(int index) const {
  if (index < 0 || index >= count()) throw RuntimeError::invalidProperty();
  return item(index)->text();
}

}  // namespace lullet
