# lullet_picture: the pictures the rest screen shows, raster images or Windows metafiles played by
# our WMF player. Needs Qt Gui but no widgets. In a file of its own so that the fuzz build
# includes it too; lullet_wmf comes from the wmf folder.
include_guard(GLOBAL)

add_library(lullet_picture STATIC)
target_sources(lullet_picture
  PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Picture.cpp ${CMAKE_CURRENT_LIST_DIR}/PictureFile.cpp
  PUBLIC FILE_SET HEADERS BASE_DIRS ${LULLET_SOURCE_ROOT} FILES
    ${CMAKE_CURRENT_LIST_DIR}/Picture.h
    ${CMAKE_CURRENT_LIST_DIR}/PictureFile.h
)
target_link_libraries(lullet_picture
  PUBLIC lullet_platform_core Qt6::Gui
  PRIVATE lullet_wmf lullet_warnings)
