# The Windows release archive, stelvix-<version>-win64.zip: the program,
# the README, the manual as HTML, and the example folder to try it on.
find_program(MANDOC mandoc REQUIRED)
add_custom_command(OUTPUT stelvix.html
  COMMAND ${MANDOC} -Thtml -Wwarning ${PROJECT_SOURCE_DIR}/doc/stelvix.1 > stelvix.html
  DEPENDS doc/stelvix.1
  VERBATIM)
add_custom_target(manual-html ALL DEPENDS ${PROJECT_BINARY_DIR}/stelvix.html)

install(TARGETS stelvix RUNTIME DESTINATION .)
install(FILES README.md ${PROJECT_BINARY_DIR}/stelvix.html DESTINATION .)
install(DIRECTORY examples/ DESTINATION examples)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME stelvix)
set(CPACK_PACKAGE_VENDOR "The Stelvix developers")
set(CPACK_PACKAGE_FILE_NAME stelvix-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
