# The Debian package: cmake --build build --target package.
#   /usr/bin/ovaft             the launcher
#   /usr/lib/<triplet>/ovaft/  the runtime library, private to the package
#   /usr/lib/ovaft/            the desktop start script
#   /usr/bin/ovaft-cli         the command-line companion
#   /usr/share/ovaft/          the delivered empty database
# with the desktop entry, the icon in the theme's sizes and the manual pages.
set(OVAFT_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(OVAFT_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)

# The icon, drawn by the program's own code in every size of the theme.
add_executable(ovaft-makeicons ${OVAFT_PACKAGING_DIR}/makeicons.cpp)
target_link_libraries(ovaft-makeicons PRIVATE ovaft_shell)
add_custom_command(OUTPUT ${OVAFT_PACKAGING_OUT}/icons/256x256/apps/ovaft.png
  COMMAND ovaft-makeicons ${OVAFT_PACKAGING_OUT}/icons
  DEPENDS ovaft-makeicons
  COMMENT "Drawing the program icon")

# Manual pages and the change log, compressed as Debian wants them.
configure_file(${OVAFT_PACKAGING_DIR}/ovaft.1 ${OVAFT_PACKAGING_OUT}/ovaft.1 @ONLY)
configure_file(${OVAFT_PACKAGING_DIR}/changelog ${OVAFT_PACKAGING_OUT}/changelog @ONLY)
add_custom_command(OUTPUT ${OVAFT_PACKAGING_OUT}/ovaft.1.gz
  COMMAND gzip -9nf -k ${OVAFT_PACKAGING_OUT}/ovaft.1
  DEPENDS ${OVAFT_PACKAGING_OUT}/ovaft.1)
add_custom_command(OUTPUT ${OVAFT_PACKAGING_OUT}/changelog.gz
  COMMAND gzip -9nf -k ${OVAFT_PACKAGING_OUT}/changelog
  DEPENDS ${OVAFT_PACKAGING_OUT}/changelog)
add_custom_command(OUTPUT ${OVAFT_PACKAGING_OUT}/ovaft-cli.1.gz
  COMMAND ${OVAFT_PACKAGING_DIR}/cli-manpage.sh $<TARGET_FILE:ovaft-cli> ${OVAFT_PACKAGING_OUT}/ovaft-cli.1
          ${PROJECT_VERSION}
  COMMAND gzip -9nf ${OVAFT_PACKAGING_OUT}/ovaft-cli.1
  DEPENDS ovaft-cli ${OVAFT_PACKAGING_DIR}/cli-manpage.sh
  COMMENT "Writing the manual page of ovaft-cli from its help texts")
add_custom_target(package_files ALL DEPENDS
  ${OVAFT_PACKAGING_OUT}/icons/256x256/apps/ovaft.png
  ${OVAFT_PACKAGING_OUT}/ovaft.1.gz
  ${OVAFT_PACKAGING_OUT}/ovaft-cli.1.gz
  ${OVAFT_PACKAGING_OUT}/changelog.gz)

install(TARGETS ovaft RUNTIME DESTINATION bin)
install(TARGETS TVKRT40 LIBRARY DESTINATION ${OVAFT_PRIVATE_LIB_DIR})
install(PROGRAMS ${OVAFT_PACKAGING_DIR}/ovaft-desktop DESTINATION lib/ovaft)
install(FILES ${OVAFT_DELIVERED_DB} DESTINATION share/ovaft)
install(FILES ${OVAFT_PACKAGING_DIR}/ovaft.desktop DESTINATION share/applications)
install(DIRECTORY ${OVAFT_PACKAGING_OUT}/icons/ DESTINATION share/icons/hicolor)
install(FILES ${OVAFT_PACKAGING_OUT}/ovaft.1.gz ${OVAFT_PACKAGING_OUT}/ovaft-cli.1.gz DESTINATION share/man/man1)
install(FILES ${OVAFT_PACKAGING_DIR}/copyright ${OVAFT_PACKAGING_OUT}/changelog.gz DESTINATION share/doc/ovaft)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ovaft)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "ovaft developers <ovaft@users.noreply.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "after-the-fact payroll and payroll tax returns")
set(CPACK_PACKAGE_DESCRIPTION
  "A desktop program for bookkeepers: client employers, their employees and
one pay record per employee and pay date; the taxable wages and withholding
of every tax with the year's rates and wage bases; quarter-to-date and
year-to-date totals; backup and restore. The companion ovaft-cli imports,
exports and backs up the database from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so no library dependency names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)

# Builds the package, installs it into a fresh Debian 12 root and checks it
# there (needs root and the Debian mirror; says why when it skips).
add_test(NAME package
  COMMAND ${PROJECT_SOURCE_DIR}/tests/packaging/package_test.sh ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR})
set_tests_properties(package PROPERTIES LABELS package SKIP_RETURN_CODE 77 TIMEOUT 2400)
