# Runs during the install: writes share/applications/<id>.desktop from its template with the
# absolute path of the installed program. Expects LULLET_APP_ID and LULLET_DESKTOP_TEMPLATE.

get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(program "${prefix}/lullet")

# TryExec is a plain string value: only a backslash needs escaping.
string(REPLACE "\\" "\\\\" LULLET_TRY_EXEC "${program}")

# Exec is a command line. A path of ordinary characters goes in as it is; anything else is quoted,
# with the characters the quoting reserves escaped. Backslashes are doubled once more because the
# string escapes of the file apply before the quoting.
if(program MATCHES "^[A-Za-z0-9_./+,:@=-]+$")
  set(exec "${program}")
else()
  set(exec "${program}")
  string(REPLACE "\\" "\\\\\\\\" exec "${exec}")
  string(REPLACE "\"" "\\\\\"" exec "${exec}")
  string(REPLACE "`" "\\\\`" exec "${exec}")
  string(REPLACE "$" "\\\\$" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
# Field codes start with %; a literal one is written twice.
string(REPLACE "%" "%%" LULLET_EXEC "${exec}")

set(entry "$ENV{DESTDIR}${prefix}/share/applications/${LULLET_APP_ID}.desktop")
message(STATUS "Installing: ${entry}")
file(READ "${LULLET_DESKTOP_TEMPLATE}" template)
file(CONFIGURE OUTPUT "${entry}" CONTENT "${template}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
