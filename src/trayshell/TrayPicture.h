#pragma once

#include "trayshell/ShellNotifyIcon.h"

#include <QIcon>
#include <QMetaType>

#include <memory>

namespace lullet {

// A picture as it is stored in a property bag: its kind and its image, but no handle, since a
// handle belongs to one desktop. Reading it from a bag makes a TrayPicture again.
struct StoredPicture {
  qint16 kind = 0;
  QIcon image;
};

class TrayPicture;
// Pictures are shared, never copied: a control keeps the very object its host gave it.
using TrayPictureRef = std::shared_ptr<const TrayPicture>;

// A picture object of the form runtime, as the tray control uses one: a kind (picture_type), an
// image, and the handle a notification record carries, registered with the desktop's IconTable
// for as long as the picture lives. Distinct from Picture, which is a picture file for the rest
// screen.
class TrayPicture {
 public:
  static TrayPictureRef icon(IconTable& table, const QIcon& image);
  static TrayPictureRef bitmap(IconTable& table, const QIcon& image);
  // A fresh picture with the stored kind and image.
  static TrayPictureRef load(IconTable& table, const StoredPicture& stored);

  qint16 Type() const { return kind_; }
  HICON Handle() const { return registration_.handle(); }
  const QIcon& image() const { return image_; }
  StoredPicture stored() const { return StoredPicture{kind_, image_}; }

  TrayPicture(qint16 kind, const QIcon& image, IconTable::Registration registration)
      : kind_(kind), image_(image), registration_(std::move(registration)) {}

 private:
  qint16 kind_;
  QIcon image_;
  IconTable::Registration registration_;
};

}  // namespace lullet

Q_DECLARE_METATYPE(lullet::StoredPicture)
Q_DECLARE_METATYPE(lullet::TrayPictureRef)
