# The web build's tests, run from the native build's ctest (label "web"): they
# build the web side themselves with scripts/web, which is incremental; one at
# a time, as they share build-web/.
if(BUILD_TESTING AND NOT MURKO_SANITIZE AND NOT MURKO_FUZZ)
  add_test(NAME web.node_driver_matches_native
    COMMAND sh ${PROJECT_SOURCE_DIR}/web/tests/node-matches-native.sh $<TARGET_FILE:murko>)
  set_tests_properties(web.node_driver_matches_native PROPERTIES LABELS web TIMEOUT 2400 RESOURCE_LOCK murko_web_build)
  # The same scripts on the node driver built with ASan, UBSan and LeakSanitizer:
  # a report ends the run, and its text shows in the compared output.
  add_test(NAME web.node_driver_sanitized
    COMMAND env MURKO_SANITIZE=1 sh ${PROJECT_SOURCE_DIR}/web/tests/node-matches-native.sh $<TARGET_FILE:murko>)
  set_tests_properties(web.node_driver_sanitized PROPERTIES LABELS web TIMEOUT 2400 RESOURCE_LOCK murko_web_build)
endif()
if(BUILD_TESTING AND NOT MURKO_SANITIZE AND NOT MURKO_FUZZ)
  add_test(NAME web.browser COMMAND sh ${PROJECT_SOURCE_DIR}/web/tests/run-browser.sh $<TARGET_FILE:murko> $<TARGET_FILE:murko-server>)
  # The tests wait on the game's state, so a loaded machine only makes them slower.
  set_tests_properties(web.browser PROPERTIES LABELS web TIMEOUT 2400 RESOURCE_LOCK murko_web_build)
  # The bot's whole game replayed in the browser to the ending.
  add_test(NAME web.browser_to_the_end COMMAND sh ${PROJECT_SOURCE_DIR}/web/tests/run-browser.sh $<TARGET_FILE:murko>
    $<TARGET_FILE:murko-server> $<TARGET_FILE:murko-bot> tests/ending.test.js)
  set_tests_properties(web.browser_to_the_end PROPERTIES LABELS web TIMEOUT 2400 RESOURCE_LOCK murko_web_build)
endif()
if(BUILD_TESTING AND NOT MURKO_SANITIZE AND NOT MURKO_FUZZ)
  # The site's font, cut down to the game's characters, has a glyph for each
  # of them: the desktop's own glyph test, on that font.
  add_test(NAME web.font_has_every_glyph
    COMMAND sh -c "\"$1\"/scripts/web >/dev/null && MURKO_GLYPH_FONT=\"$1\"/build-web/font/murko.ttf \"$2\" --gtest_filter=GameTextTest.EveryCharacterTheGameDrawsHasAGlyphInTheFont"
      -- ${PROJECT_SOURCE_DIR} $<TARGET_FILE:murko_tests>)
  set_tests_properties(web.font_has_every_glyph PROPERTIES LABELS web TIMEOUT 2400 RESOURCE_LOCK murko_web_build)
endif()
