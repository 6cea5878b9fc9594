# lullet_warnings: the compiler warnings the program's own code is built with, linked privately by
# each of its targets. Shared by the program's build and the fuzz build, so both warn alike.
# LULLET_WERROR makes them errors.
include_guard(GLOBAL)

add_library(lullet_warnings INTERFACE)
target_compile_options(lullet_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow
                                                 -Wnon-virtual-dtor -Wold-style-cast)
if(LULLET_WERROR)
  target_compile_options(lullet_warnings INTERFACE -Werror)
endif()
