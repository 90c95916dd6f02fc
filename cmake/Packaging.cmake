# Installing for the whole machine, and the Debian package made from it
# (scripts/package.sh). The programs go to /usr/bin and find the user's office
# themselves; the shipped report layouts and empty format libraries are kept
# in /usr/share/quorvane for an office's IT to compare or copy.
include(GNUInstallDirs)

# The ruler library is the program's own: it lives in a folder of the
# package's, which the program is told of (the one place Debian allows a
# run path).
set(private_libdir ${CMAKE_INSTALL_LIBDIR}/quorvane)
set_target_properties(quorvane PROPERTIES INSTALL_RPATH ${CMAKE_INSTALL_PREFIX}/${private_libdir})
install(TARGETS quorvane quorvane-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS graduon LIBRARY DESTINATION ${private_libdir} NAMELINK_SKIP)

set(share_dir ${CMAKE_INSTALL_DATADIR}/quorvane)
install(DIRECTORY reports/ DESTINATION ${share_dir}/reports FILES_MATCHING PATTERN "*.rpt")

# The empty libraries, made by the same code as a new office's.
set(template_office ${CMAKE_BINARY_DIR}/template-office)
add_custom_command(
  OUTPUT ${template_office}/Import.mdb "${template_office}/Import V2.mdb"
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${template_office}
  COMMAND quorvane-cli init ${template_office} > /dev/null
  DEPENDS quorvane-cli
  COMMENT "Making the empty format libraries")
add_custom_target(library_templates ALL DEPENDS ${template_office}/Import.mdb "${template_office}/Import V2.mdb")
install(FILES ${template_office}/Import.mdb "${template_office}/Import V2.mdb"
  DESTINATION ${share_dir}/templates PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

install(FILES data/quorvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/icons/quorvane.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN ITEMS 16 24 32 48 64 128 256)
  install(FILES data/icons/hicolor/${size}x${size}/quorvane.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The manual page is the command's own help, so the two cannot drift apart.
find_program(HELP2MAN help2man REQUIRED)
set(man_page ${CMAKE_BINARY_DIR}/quorvane-cli.1)
add_custom_command(
  OUTPUT ${man_page}.gz
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
    ${HELP2MAN} --no-info --no-discard-stderr --section=1
      "--name=office tasks for Quorvane from a shell"
      --version-string=${PROJECT_VERSION} --output=${man_page} $<TARGET_FILE:quorvane-cli>
  COMMAND gzip -9nf ${man_page}
  DEPENDS quorvane-cli
  COMMENT "Making the manual page of quorvane-cli")
add_custom_target(man_page ALL DEPENDS ${man_page}.gz)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/quorvane.1.gz
  COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/data/quorvane.1 > ${CMAKE_BINARY_DIR}/quorvane.1.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/data/quorvane.1)
add_custom_target(program_man_page ALL DEPENDS ${CMAKE_BINARY_DIR}/quorvane.1.gz)
install(FILES ${man_page}.gz ${CMAKE_BINARY_DIR}/quorvane.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Debian wants its copyright and a changelog beside every package's files.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/quorvane)
configure_file(data/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog @ONLY)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.gz
  COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/debian/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog)
add_custom_target(debian_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/debian/changelog.gz data/debian/copyright DESTINATION ${doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quorvane maintainers <maintainers@quorvane.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "application forms for public issues of shares, printed for brokers")
# The summary above is the description's first line; these are the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Quorvane keeps a broker's or sub-broker's clients (up to three applicants,
depository account, PAN, address, nominee and bank) and prints their
applications for a public issue of shares straight onto the issue's
pre-printed forms, with quantity, price, the amount in figures and in
Indian-style words, and the payment details. Each issue's form layout is
edited in a grid or on a full-size sheet with the mouse. Brokerage rules,
their calculation and reports come with it, and quorvane-cli does the
office's tasks from a shell.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the libraries do not tell dpkg-shlibdeps: the database driver and the
# fonts are loaded at run time; printing goes to a CUPS server.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, fonts-dejavu-core")
# The Indian scripts' fonts: names in Devanagari and the others print through
# them (the painters fall back to them), as scripts/install-deps.sh installs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "cups, fonts-lohit-deva, fonts-lohit-gujr, fonts-lohit-guru, fonts-lohit-beng-bengali, fonts-lohit-orya, \
fonts-lohit-taml, fonts-lohit-telu, fonts-lohit-knda, fonts-lohit-mlym")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "printer-driver-cups-pdf")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
