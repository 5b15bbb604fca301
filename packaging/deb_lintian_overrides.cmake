# Run by CPack on the package's staged files before it packs them: lintian's overrides go into the
# package alone. They say why a tag of lintian's check of the package does not apply, so an
# install from the build (`cmake --install`) has no use for them. Folders and file with the modes
# Debian gives them, whatever the umask.
set(zl_dir "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/lintian")
execute_process(
  COMMAND install -d -m 0755 "${zl_dir}" "${zl_dir}/overrides"
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(
  COMMAND install -m 0644 "${CPACK_ZL_LINTIAN_OVERRIDES}" "${zl_dir}/overrides/${CPACK_PACKAGE_NAME}"
  COMMAND_ERROR_IS_FATAL ANY)
