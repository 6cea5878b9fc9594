// Writes Lullet's default rest pictures and chime into the folder named on the command line.
#include "MediaFiles.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-media FOLDER\n");
    return 2;
  }
  return media::WriteMediaFiles(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
