# The tests of the Windows build, run under Wine: the unit tests that need
# no POSIX call, a test of the Win32 system layer itself, every fixture
# folder (those that need what Windows lacks skip, saying why), and the
# release archive unpacked and run.

# GoogleTest from Debian's sources (package googletest), built with the
# cross compiler like the rest.
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
include(GoogleTest)

set(wine_runner ${CMAKE_CURRENT_SOURCE_DIR}/windows/wine_run.sh)

add_executable(stelvix_unit
  unit/text_test.cpp
  unit/number_word_test.cpp
  unit/fingerprint_test.cpp
  unit/text_file_test.cpp
  unit/transaction_test.cpp
  unit/arguments_test.cpp
  unit/alarm_test.cpp
  unit/config_test.cpp
  unit/roster_test.cpp
  unit/rank_order_test.cpp
  unit/standings_test.cpp
  unit/report_test.cpp
  unit/run_test.cpp
  unit/fault_injection_test.cpp
  unit/windows_system_test.cpp
)
target_link_libraries(stelvix_unit PRIVATE stelvix_test_support stelvix_warnings gtest gtest_main)
target_compile_definitions(stelvix_unit PRIVATE STELVIX_EXAMPLES="${PROJECT_SOURCE_DIR}/examples")
gtest_discover_tests(stelvix_unit DISCOVERY_TIMEOUT 120 DISCOVERY_MODE PRE_TEST)

add_executable(report_invariants e2e/report_invariants.cpp)
add_executable(ansi_notation e2e/ansi_notation.cpp)
target_link_libraries(report_invariants PRIVATE stelvix_test_support stelvix_warnings)
target_link_libraries(ansi_notation PRIVATE stelvix_test_support stelvix_warnings)

file(GLOB case_dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/cases/*)
foreach(case_dir IN LISTS case_dirs)
  if(IS_DIRECTORY ${case_dir})
    get_filename_component(case_name ${case_dir} NAME)
    add_test(NAME e2e.${case_name}
      COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/run_case.sh
              $<TARGET_FILE:stelvix> ${case_dir} $<TARGET_FILE:report_invariants>
              $<TARGET_FILE:ansi_notation>
              ${CMAKE_CURRENT_BINARY_DIR}/candidates/${case_name})
    set_tests_properties(e2e.${case_name} PROPERTIES SKIP_RETURN_CODE 77
      ENVIRONMENT "STELVIX_RUNNER=${wine_runner};STELVIX_SYSTEM=windows")
  endif()
endforeach()

add_test(NAME package.windows-zip
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows/zip_test.sh ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR})

# Ctrl+C and a kill on a run blocked while its temporaries exist.
add_test(NAME e2e.windows-control-c
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows/control_test.sh $<TARGET_FILE:stelvix> ${PROJECT_SOURCE_DIR})

add_test(NAME e2e.windows-console
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows/console_test.sh $<TARGET_FILE:stelvix> ${PROJECT_SOURCE_DIR})
set_tests_properties(e2e.windows-console PROPERTIES SKIP_RETURN_CODE 77)

# Overlapping runs take turns through the lock, as on Linux.
add_test(NAME e2e.transaction.overlap
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/transaction_test.sh $<TARGET_FILE:stelvix> overlap)
set_tests_properties(e2e.transaction.overlap PROPERTIES
  ENVIRONMENT "STELVIX_RUNNER=${wine_runner};STELVIX_PAIRS=100")
