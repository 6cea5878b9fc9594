#pragma once

#include <QByteArray>
#include <QImage>

namespace media {

// The default rest pictures. Every one is drawn from fixed numbers, so each build makes the same
// files.
QImage MeadowPicture();     // 1600x1000: a summer sky with a low sun over green hills
QImage WavesPicture();      // 800x500: a calm sea in bands under a pale morning sky
QImage DuskPicture();       // 640x400: dusk over hills, a crescent moon, the first stars
QByteArray LeafMetafile();  // 6x4 inches: a green leaf with dew drops, as a Windows Metafile

}  // namespace media
