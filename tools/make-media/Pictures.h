#pragma once

#include <QByteArray>
#include <QImage>

namespace media {

// The default rest pictures. Every one is drawn from fixed numbers, so each build makes the same
// files.
QImage MeadowPicture();     // 2560x1440: a summer sky with a low sun over green hills
QImage WavesPicture();      // 320x320: a calm sea's ripples, a tile whose edges meet seamlessly
QImage DuskPicture();       // 2560x1440: dusk over hills, a crescent moon, the first stars
QByteArray LeafMetafile();  // 20.25x11.4 inches: a green leaf with dew drops, as a Windows Metafile

}  // namespace media
