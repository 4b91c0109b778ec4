# The browser build's libraries, built for wasm from Debian's source packages by
# scripts/web-deps into one prefix (ROLLWAY_WEB_PREFIX). The targets carry the names the
# native build's find modules give, so the modules link the same way on both.
set(ROLLWAY_WEB_PREFIX "" CACHE PATH "Prefix that scripts/web-deps installed the wasm libraries into")
if(NOT EXISTS "${ROLLWAY_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "ROLLWAY_WEB_PREFIX (${ROLLWAY_WEB_PREFIX}) holds no wasm SDL2: run scripts/web")
endif()
set(web_include "${ROLLWAY_WEB_PREFIX}/include")
set(web_lib "${ROLLWAY_WEB_PREFIX}/lib")

function(rollway_web_library name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs "")
  foreach(l ${ARG_LIBS})
    list(APPEND libs "${web_lib}/lib${l}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

rollway_web_library(SDL2::SDL2 INCLUDES ${web_include} ${web_include}/SDL2 LIBS SDL2)
rollway_web_library(PkgConfig::BULLET INCLUDES ${web_include}/bullet LIBS BulletDynamics BulletCollision LinearMath)
rollway_web_library(PkgConfig::POLYCLIPPING INCLUDES ${web_include} LIBS polyclipping)
rollway_web_library(PkgConfig::STB INCLUDES ${web_include}/stb LIBS stb)
rollway_web_library(nlohmann_json::nlohmann_json INCLUDES ${web_include})
rollway_web_library(Recast::Recast INCLUDES ${web_include}/recastnavigation LIBS Recast)
rollway_web_library(Recast::Detour INCLUDES ${web_include}/recastnavigation LIBS Detour)
rollway_web_library(Recast::DetourCrowd INCLUDES ${web_include}/recastnavigation LIBS DetourCrowd)

# The browser build runs without threads: the save writer and the navigation worker do
# their work inline there, so the thread library is an empty target.
if(NOT TARGET Threads::Threads)
  add_library(Threads::Threads INTERFACE IMPORTED)
endif()
