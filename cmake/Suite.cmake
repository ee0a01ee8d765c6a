# Helpers shared by every folder of the suite.
#
# suite_library(name dir libs...)   static library of every *.cpp in dir (not recursive);
#                                   an INTERFACE library while the folder has no sources yet.
# suite_tests(dir libs...)          every dir/*_test.cpp becomes a GoogleTest executable,
#                                   every dir/tst_*.cpp a QtTest executable, each one test
#                                   target named after its file (keep file names unique).

set(QT_TEST_QPA "offscreen" CACHE STRING "QT_QPA_PLATFORM for Qt tests (offscreen, or xcb under Xvfb)")

function(suite_library name dir)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  set(cpp ${srcs})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(cpp)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC ${ARGN})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARGN})
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
  endif()
endfunction()

set(SUITE_TEST_ENV
  "QT_QPA_PLATFORM=${QT_TEST_QPA}"
  "SUITE_BIN_DIR=${SUITE_BIN_DIR}"
  "SUITE_SOURCE_DIR=${CMAKE_SOURCE_DIR}")

function(suite_tests dir)
  file(GLOB gtests CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  foreach(src ${gtests})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest_main Qt6::Test)
    target_compile_definitions(${name} PRIVATE
      SUITE_BIN_DIR="${SUITE_BIN_DIR}" SUITE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SUITE_TEST_DIR})
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "${SUITE_TEST_ENV}" TIMEOUT 300)
  endforeach()
  file(GLOB qtests CONFIGURE_DEPENDS ${dir}/tst_*.cpp)
  foreach(src ${qtests})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE ${ARGN} Qt6::Test)
    target_compile_definitions(${name} PRIVATE
      SUITE_BIN_DIR="${SUITE_BIN_DIR}" SUITE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SUITE_TEST_DIR})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${SUITE_TEST_ENV}" TIMEOUT 300)
  endforeach()
endfunction()

# suite_x11_test(name source libs...)
#                                   a QtTest executable run on a real X server with
#                                   openbox through tools/x11-test.sh (skipped, exit 77,
#                                   when Xvfb, openbox, xprop or xdotool is missing). Its
#                                   time limit holds the script's wait for openbox (up to
#                                   240 s on a loaded machine) and the test itself.
function(suite_x11_test name src)
  add_executable(${name} ${src})
  target_link_libraries(${name} PRIVATE ${ARGN} Qt6::Test)
  target_compile_definitions(${name} PRIVATE
    SUITE_BIN_DIR="${SUITE_BIN_DIR}" SUITE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SUITE_TEST_DIR})
  add_test(NAME ${name} COMMAND bash ${CMAKE_SOURCE_DIR}/tools/x11-test.sh $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "SUITE_BIN_DIR=${SUITE_BIN_DIR};SUITE_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    SKIP_RETURN_CODE 77 TIMEOUT 900 LABELS x11)
endfunction()
