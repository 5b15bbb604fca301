# Run by cpack after it has made the package (CPACK_POST_BUILD_SCRIPTS): gives the members of
# the .deb archive (debian-binary, control.tar.*, data.tar.*) mode 0644, as dpkg-deb does. cpack
# writes them with the modes its temporary files got, which follow the umask of the build, so
# a package made under umask 002 would differ from one made under 022 in these bytes alone.
#
# An ar archive is "!<arch>\n" and then members, each a 60-byte header and its data padded to
# an even length; the header's mode is 8 octal digits and blanks at offset 40, its data's size
# 10 decimal digits and blanks at offset 48.
set(zl_mode "100644  ")
file(WRITE "${CPACK_TOPLEVEL_DIRECTORY}/deb-member-mode" "${zl_mode}")
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  file(READ "${deb}" magic LIMIT 8)
  if(NOT magic STREQUAL "!<arch>\n")
    message(FATAL_ERROR "${deb} is not an ar archive")
  endif()
  file(SIZE "${deb}" size)
  set(offset 8)
  while(offset LESS size)
    file(READ "${deb}" header OFFSET ${offset} LIMIT 60)
    string(SUBSTRING "${header}" 40 8 mode)
    string(SUBSTRING "${header}" 48 10 member_size)
    string(STRIP "${member_size}" member_size)
    if(NOT member_size MATCHES "^[0-9]+$" OR NOT mode MATCHES "^[0-7]+ *$")
      message(FATAL_ERROR "${deb}: no ar member header at byte ${offset}")
    endif()
    if(NOT mode STREQUAL zl_mode)
      math(EXPR mode_offset "${offset} + 40")
      execute_process(
        COMMAND dd "of=${deb}" bs=1 seek=${mode_offset} count=8 conv=notrunc status=none
        INPUT_FILE "${CPACK_TOPLEVEL_DIRECTORY}/deb-member-mode"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()
    math(EXPR offset "${offset} + 60 + ${member_size} + ${member_size} % 2")
  endwhile()
endforeach()
file(REMOVE "${CPACK_TOPLEVEL_DIRECTORY}/deb-member-mode")
