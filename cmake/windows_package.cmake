# The Windows release archive, stelvix-<version>-win64.zip: the program,
# the README for Windows operators, the manual as HTML, the JSON schema, and
# the example folder to try it on.
find_program(MANDOC mandoc REQUIRED)
# Every text file of the archive has the CR LF line ends Notepad and the
# console expect.
set(crlf_script ${PROJECT_SOURCE_DIR}/cmake/crlf_file.cmake)
add_custom_command(OUTPUT stelvix.html
  COMMAND ${MANDOC} -Thtml -Wwarning ${PROJECT_SOURCE_DIR}/doc/stelvix.1 > stelvix-lf.html
  COMMAND ${CMAKE_COMMAND} -DIN=stelvix-lf.html -DOUT=stelvix.html -P ${crlf_script}
  DEPENDS doc/stelvix.1 ${crlf_script}
  VERBATIM)
add_custom_target(manual-html ALL DEPENDS ${PROJECT_BINARY_DIR}/stelvix.html)

# The README for Windows operators, its options from the option table
# (as --help lists them), the JSON schema and the example folder.
string(REGEX REPLACE "\n$" "" STELVIX_OPTION_LINES "${stelvix_option_lines}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/README-windows.txt ${PROJECT_BINARY_DIR}/README-windows.txt @ONLY)
file(GLOB example_files RELATIVE ${PROJECT_SOURCE_DIR}/examples ${PROJECT_SOURCE_DIR}/examples/*)
set(crlf_outputs)
foreach(name README.txt rankings.schema.json ${example_files})
  if(name STREQUAL README.txt)
    set(from ${PROJECT_BINARY_DIR}/README-windows.txt)
    set(to ${PROJECT_BINARY_DIR}/README.txt)
  elseif(name STREQUAL rankings.schema.json)
    set(from ${PROJECT_SOURCE_DIR}/doc/rankings.schema.json)
    set(to ${PROJECT_BINARY_DIR}/rankings.schema.json)
  else()
    set(from ${PROJECT_SOURCE_DIR}/examples/${name})
    set(to ${PROJECT_BINARY_DIR}/examples/${name})
  endif()
  add_custom_command(OUTPUT ${to}
    COMMAND ${CMAKE_COMMAND} -DIN=${from} -DOUT=${to} -P ${crlf_script}
    DEPENDS ${from} ${crlf_script}
    VERBATIM)
  list(APPEND crlf_outputs ${to})
endforeach()
add_custom_target(windows-texts ALL DEPENDS ${crlf_outputs})

install(TARGETS stelvix RUNTIME DESTINATION .)
install(FILES ${PROJECT_BINARY_DIR}/README.txt ${PROJECT_BINARY_DIR}/stelvix.html
        ${PROJECT_BINARY_DIR}/rankings.schema.json
        DESTINATION .)
install(DIRECTORY ${PROJECT_BINARY_DIR}/examples/ DESTINATION examples)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME stelvix)
set(CPACK_PACKAGE_VENDOR "The Stelvix developers")
set(CPACK_PACKAGE_FILE_NAME stelvix-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
