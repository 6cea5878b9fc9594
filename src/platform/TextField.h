#pragma once

#include <QLineEdit>

namespace lullet {

// A text field whose Change is raised synchronously whenever its text changes, and only then.
// Locked fields show their text but the user cannot type in them.
class TextField : public QLineEdit {
  Q_OBJECT

 public:
  explicit TextField(QWidget* parent = nullptr);

  QString Text() const { return text(); }
  void setText(const QString& text);
  void setLocked(bool locked) { setReadOnly(locked); }

 signals:
  void Change();
};

}  // namespace lullet
