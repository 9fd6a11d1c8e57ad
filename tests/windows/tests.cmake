# The tests of the Windows build alone, run under Wine: the release archive
# unpacked and run, Ctrl+C and a kill on a blocked run, the console at three
# code pages, and overlapping runs.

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
