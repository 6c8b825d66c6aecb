# The web build's tests, run from the native build's ctest (label "web"): they
# build the web side themselves with scripts/web, which is incremental.
if(BUILD_TESTING AND NOT MURKO_SANITIZE)
  add_test(NAME web.node_driver_matches_native
    COMMAND sh ${PROJECT_SOURCE_DIR}/web/tests/node-matches-native.sh $<TARGET_FILE:murko>)
  set_tests_properties(web.node_driver_matches_native PROPERTIES LABELS web TIMEOUT 2400 RUN_SERIAL FALSE)
endif()
if(BUILD_TESTING AND NOT MURKO_SANITIZE)
  add_test(NAME web.browser COMMAND sh ${PROJECT_SOURCE_DIR}/web/tests/run-browser.sh $<TARGET_FILE:murko>)
  set_tests_properties(web.browser PROPERTIES LABELS web TIMEOUT 2400)
endif()
