# rollway_module(name dir... [DEPS targets...])
# A library made of every .cpp under the given folders. A folder set with no sources yet
# becomes an interface library, so modules can be filled in one at a time.
function(rollway_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set(sources "")
  foreach(dir ${ARG_UNPARSED_ARGUMENTS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# rollway_test(name dir [USES_GL] DEPS targets...): one GoogleTest binary per test folder.
# USES_GL: the tests open GL contexts. The GL driver is unloaded before the leak checker
# runs at exit, so its own allocations would read as leaks; leak checking is off there.
function(rollway_test name dir)
  cmake_parse_arguments(ARG "USES_GL" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/support)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE ROLLWAY_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # SDL runs without a display and without sound in tests (the test presets also say so).
  set(test_env "SDL_VIDEODRIVER=offscreen")
  if(ARG_USES_GL)
    set(test_env "ASAN_OPTIONS=detect_leaks=0")
  endif()
  # One variable only: gtest_discover_tests splits a list into separate properties.
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${test_env}")
endfunction()
