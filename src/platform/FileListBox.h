#pragma once

#include <QListWidget>
#include <QStringList>

namespace lullet {

// A list of the files in one folder that match a pattern of masks joined by ";" ("*.jpg;*.bmp").
// Masks match without regard to case and the names are sorted the same way. Selecting a row,
// by the user or from code, raises Click.
class FileListBox : public QListWidget {
  Q_OBJECT

 public:
  explicit FileListBox(QWidget* parent = nullptr);

  QString Path() const { return path_; }
  // Fails with "Path not found" when the folder does not exist.
  void setPath(const QString& folder);
  QString Pattern() const { return pattern_; }
  void setPattern(const QString& pattern);

  // The selected file's name without its folder; empty when none is selected.
  QString FileName() const;
  int ListCount() const { return count(); }
  // The selected row, or -1.
  int ListIndex() const { return currentRow(); }
  // Selects a row (-1 for none) and raises Click. Outside -1..ListCount-1 it fails.
  void setListIndex(int index);
  bool Selected(int index) const;
  void setSelected(int index, bool selected);
  QString List(int index) const;

  // Reads the folder again.
  void Refresh();

  // The masks of a pattern: split at ";", blanks and enclosing double quotes removed.
  static QStringList masksOf(const QString& pattern);

 signals:
  void Click();

 private:
  void checkIndex(int index) const;

  QString path_;
  QString pattern_ = QStringLiteral("*.*");
  bool selectingFromCode_ = false;
};

}  // namespace lullet
