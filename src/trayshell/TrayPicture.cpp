/*
 * icon() and bitmap() only choose the kind; load() registers the image with the table and stores
 * that registration in the new picture, so the handle lasts as long as it.
 */
#include "trayshell/TrayPicture.h"

namespace lullet {

TrayPictureRef TrayPicture::load(IconTable& table, const StoredPicture& stored) {
  return std::make_shared<const TrayPicture>(stored.kind, stored.image,
                                             table.add(stored.kind, stored.image));
}

TrayPictureRef TrayPicture::icon(IconTable& table, const QIcon& image) {
  return load(table, StoredPicture{picture_type::Icon, image});
}

TrayPictureRef TrayPicture::bitmap(IconTable& table, const QIcon& image) {
  return load(table, StoredPicture{picture_type::Bitmap, image});
}

}  // namespace lullet
