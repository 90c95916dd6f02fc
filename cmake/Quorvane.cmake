# Helpers that keep every subsystem's CMakeLists short and the layering explicit.

set(QUORVANE_SUBSYSTEMS common app data masters clients formats designer report printing brokerage migration)

# Adds the subfolders of the current folder that exist, in subsystem order.
function(quorvane_add_subsystems)
  foreach(sub IN LISTS QUORVANE_SUBSYSTEMS ITEMS ${ARGN})
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${sub}/CMakeLists.txt")
      add_subdirectory(${sub})
    endif()
  endforeach()
endfunction()

# A core library: logic and SQL only. The guard header is forced into every
# source, so a core library that reaches Qt Widgets or Qt PrintSupport,
# directly or through another library, fails to compile.
function(quorvane_core_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  target_compile_options(${name} PRIVATE -include ${PROJECT_SOURCE_DIR}/src/core/CoreLayerGuard.h)
endfunction()

# A screen library: widgets over core.
function(quorvane_ui_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC Qt6::Widgets ${ARG_DEPENDS})
endfunction()

# A Qt Test program run by CTest, headless.
function(quorvane_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  # Tests of the screens carry the label "ui", the others "core", so a run
  # can pick either (the sanitizer run takes the core ones).
  if(CMAKE_CURRENT_SOURCE_DIR MATCHES "/tests/ui(/|$)")
    set(label ui)
  else()
    set(label core)
    set_property(GLOBAL APPEND PROPERTY QUORVANE_CORE_TESTS ${name})
  endif()
  # No test reaches the machine's own printers: libcups is pointed at a
  # scheduler that is not there, unless a test starts one of its own.
  set_tests_properties(${name} PROPERTIES LABELS ${label} ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qpa.*=false;CUPS_SERVER=/nonexistent/quorvane-test-no-printer")
endfunction()

# Runs the test program `name` once more with its offices' data on the
# private PostgreSQL server that tests/CMakeLists.txt starts for the run
# (support/TestServer.h). Without PostgreSQL installed the run is skipped.
function(quorvane_add_server_variant name)
  add_test(NAME ${name}_server COMMAND ${name})
  set_tests_properties(${name}_server PROPERTIES LABELS server FIXTURES_REQUIRED test_server
    SKIP_RETURN_CODE 77 ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.qpa.*=false;CUPS_SERVER=/nonexistent/quorvane-test-no-printer;QUORVANE_TEST_SERVER=${QUORVANE_TEST_SERVER}")
endfunction()
