# Shared helpers of the build.

# ov_test(name [QT_APP] SOURCES ... LIBS ...): one GoogleTest executable run
# by CTest. QT_APP gives it the shared main() that makes a QApplication.
# Tests run offscreen; OV_TEST_PROGRAM_DIR and OV_TEST_SOURCE_DIR name the
# program folder of the build and the source tree.
function(ov_test name)
  cmake_parse_arguments(T "QT_APP" "" "SOURCES;LIBS" ${ARGN})
  if(T_QT_APP)
    add_executable(${name} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/QtTestMain.cpp)
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest Qt6::Widgets Qt6::Test)
  else()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Qt6::Test)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # Where the built programs and the sources are, for tests that need them.
  target_compile_definitions(${name} PRIVATE
    OV_TEST_PROGRAM_DIR="${OV_PROGRAM_DIR}" OV_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()

# The link graph keeps the layers too: the libraries below the windows reach
# no widget, multimedia or printing module and no library of a layer above
# them, PUBLIC or PRIVATE. Checked when the build is configured.
function(_ov_link_closure target out)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(type ${t} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(l ${t} LINK_LIBRARIES)
      if(l)
        list(APPEND links ${l})
      endif()
    endif()
    get_target_property(il ${t} INTERFACE_LINK_LIBRARIES)
    if(il)
      list(APPEND links ${il})
    endif()
    foreach(dep IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.+)>$" "\\1" dep "${dep}")
      if(dep MATCHES "^\\$<" OR dep MATCHES "^-" OR NOT TARGET ${dep})
        continue()
      endif()
      get_target_property(aliased ${dep} ALIASED_TARGET)
      if(aliased)
        set(dep ${aliased})
      endif()
      list(APPEND queue ${dep})
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(ov_check_link_layers)
  set(lower ov_base ov_versionnote ov_host ov_platform ov_jetsql ov_engine ov_common ov_data ov_filing
            ov_report_engine ov_exchange_core)
  set(banned Qt6::Widgets Qt6::Multimedia Qt6::MultimediaWidgets Qt6::PrintSupport
             ov_ui ov_resources ov_reports ov_wizards ov_browser ov_lists ov_exchange ov_guidance ov_app)
  set(rank 0)
  foreach(t IN LISTS lower)
    _ov_link_closure(${t} closure)
    # A lower library may not reach the ones listed after it either.
    list(SUBLIST lower ${rank} -1 above)
    list(REMOVE_AT above 0)
    foreach(dep IN LISTS closure)
      if(dep IN_LIST banned OR dep IN_LIST above)
        message(FATAL_ERROR "${t} links ${dep}, which is above its layer")
      endif()
    endforeach()
    math(EXPR rank "${rank} + 1")
  endforeach()
endfunction()

# A manual page of section 1, installed compressed as Debian wants it.
function(ov_install_manual_page page)
  get_filename_component(name ${page} NAME)
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/${page})
  set(gz ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND sh -c "gzip -9 -n -c '${source}' > '${gz}'"
    DEPENDS ${source}
    VERBATIM)
  string(REPLACE "." "_" target ${name})
  add_custom_target(ov_manual_${target} ALL DEPENDS ${gz})
  install(FILES ${gz} DESTINATION share/man/man1)
endfunction()

# The sanitizer runtimes, joined with ":" for LD_PRELOAD, that a program of
# another build (the sqlcipher tool) needs before it loads the extension of a
# sanitizer build; empty in a build without them.
function(ov_sanitizer_runtimes out)
  set(runtimes "")
  if(OV_SANITIZE)
    foreach(rt libasan.so libubsan.so)
      execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${rt}
                      OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
      list(APPEND runtimes ${path})
    endforeach()
    list(JOIN runtimes ":" runtimes)
  endif()
  set(${out} "${runtimes}" PARENT_SCOPE)
endfunction()
