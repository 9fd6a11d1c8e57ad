# Run by CPack on its staging folder before it builds the package: strips
# the program as dh_strip would, without the compiler's comment section,
# with the strip of the target's binutils.
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/*")
foreach(program IN LISTS programs)
  execute_process(
    COMMAND ${CPACK_STRIP_FOR_TARGET} --strip-unneeded --remove-section=.comment --remove-section=.note ${program}
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cannot strip ${program}")
  endif()
endforeach()
