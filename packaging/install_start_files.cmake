# Install-time step: writes the menu entry (Exec and Path) and the launcher command (the program
# and the table folder) for the prefix the install uses.
#
# Runs inside `cmake --install` (and CPack's install), where CMAKE_INSTALL_PREFIX is the prefix
# of this install (`--prefix`, or CPack's /usr), not necessarily the configured one; files
# configured at configure time would point a package at the wrong table folder.
# Expects ZL_ENTRY_TEMPLATE, ZL_ENTRY_NAME, ZL_LAUNCHER_TEMPLATE, ZL_LAUNCHER_NAME,
# ZL_STAGE_DIR (a folder of the build), ZL_ICON_NAME, ZL_WM_CLASS, ZL_EXECUTABLE and
# ZL_X11_CHECK and ZL_WAYLAND_CHECK (the program's and the display checks' file names), ZL_BINDIR, ZL_LIBEXEC_DIR,
# ZL_DATADIR, ZL_APPLICATIONS_DIR, ZL_TABLE_DIR_NAME (install directories as GNUInstallDirs
# gives them, relative to the prefix or absolute) and PROJECT_VERSION.

function(zl_full_dir out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()

# A desktop entry string value: a backslash is written as "\\"; control characters have no
# place in a folder name that a launcher is meant to enter.
function(zl_entry_string out value)
  if(value MATCHES "[\t\r\n]")
    message(FATAL_ERROR "Install folder holds a tab or line break: \"${value}\"")
  endif()
  string(REPLACE "\\" "\\\\" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# The program as the Exec key's first argument: quoted when it holds a reserved character, with
# '"', '`', '$' and '\' escaped inside the quotes; '%' is doubled since it starts a field code.
function(zl_entry_exec out program)
  if(program MATCHES "[] \"'\\\\><~|&;$*?#()`[]")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" program "${program}")
    set(program "\"${program}\"")
  endif()
  string(REPLACE "%" "%%" program "${program}")
  zl_entry_string(program "${program}")
  set(${out} "${program}" PARENT_SCOPE)
endfunction()

# A word for the POSIX shell: single-quoted, a quote written as '\''.
function(zl_shell_word out value)
  string(REPLACE "'" "'\\''" value "${value}")
  set(${out} "'${value}'" PARENT_SCOPE)
endfunction()

# file(INSTALL) takes DESTDIR into account and records the file in the install manifest, so a
# file is staged in the build first, under a name of its own for this destination: installs to
# different destinations may run at the same time. The file's mode is given (ARGN), or 0644:
# never the staged file's, which follows the umask.
function(zl_install_configured template dir name)
  if(NOT ARGN)
    set(ARGN FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
  string(SHA1 key "$ENV{DESTDIR}|${CMAKE_INSTALL_PREFIX}")
  set(staged "${ZL_STAGE_DIR}/${name}.${key}")
  configure_file("${template}" "${staged}" @ONLY)
  file(INSTALL DESTINATION "${dir}" TYPE FILE RENAME "${name}" FILES "${staged}" ${ARGN})
  file(REMOVE "${staged}")
endfunction()

zl_full_dir(zl_bin_dir "${ZL_BINDIR}")
zl_full_dir(zl_libexec_dir "${ZL_LIBEXEC_DIR}")
zl_full_dir(zl_data_dir "${ZL_DATADIR}")
zl_full_dir(zl_applications_dir "${ZL_APPLICATIONS_DIR}")
zl_entry_exec(ZL_ENTRY_EXEC "${zl_libexec_dir}/${ZL_EXECUTABLE}")
zl_entry_string(ZL_ENTRY_PATH "${zl_data_dir}/${ZL_TABLE_DIR_NAME}")

zl_install_configured("${ZL_ENTRY_TEMPLATE}" "${zl_applications_dir}" "${ZL_ENTRY_NAME}")

zl_shell_word(ZL_LAUNCH_PROGRAM "${zl_libexec_dir}/${ZL_EXECUTABLE}")
zl_shell_word(ZL_LAUNCH_X11_CHECK "${zl_libexec_dir}/${ZL_X11_CHECK}")
zl_shell_word(ZL_LAUNCH_WAYLAND_CHECK "${zl_libexec_dir}/${ZL_WAYLAND_CHECK}")
zl_shell_word(ZL_LAUNCH_TABLE_DIR "${zl_data_dir}/${ZL_TABLE_DIR_NAME}")
zl_shell_word(ZL_LAUNCH_CHECKER "${zl_bin_dir}/zhuyin-check")
zl_install_configured("${ZL_LAUNCHER_TEMPLATE}" "${zl_bin_dir}" "${ZL_LAUNCHER_NAME}"
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                   WORLD_READ WORLD_EXECUTE)
