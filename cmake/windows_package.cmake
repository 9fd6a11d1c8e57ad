# The Windows release archive, stelvix-<version>-win64.zip: the program,
# the README for Windows operators, the manual as HTML, the JSON schema, and
# the example folder to try it on.
find_program(MANDOC mandoc REQUIRED)
add_custom_command(OUTPUT stelvix.html
  COMMAND ${MANDOC} -Thtml -Wwarning ${PROJECT_SOURCE_DIR}/doc/stelvix.1 > stelvix.html
  DEPENDS doc/stelvix.1
  VERBATIM)
add_custom_target(manual-html ALL DEPENDS ${PROJECT_BINARY_DIR}/stelvix.html)

# The README for Windows operators, with the CR LF line ends Notepad and
# the console expect.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/README-windows.txt)
file(READ ${PROJECT_SOURCE_DIR}/packaging/README-windows.txt windows_readme)
string(REPLACE "\n" "\r\n" windows_readme "${windows_readme}")
file(WRITE ${PROJECT_BINARY_DIR}/README.txt "${windows_readme}")

install(TARGETS stelvix RUNTIME DESTINATION .)
install(FILES ${PROJECT_BINARY_DIR}/README.txt ${PROJECT_BINARY_DIR}/stelvix.html doc/rankings.schema.json
        DESTINATION .)
install(DIRECTORY examples/ DESTINATION examples)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME stelvix)
set(CPACK_PACKAGE_VENDOR "The Stelvix developers")
set(CPACK_PACKAGE_FILE_NAME stelvix-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
