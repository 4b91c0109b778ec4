# The browser build's programs, from the same libraries as the native one:
#   rollway       the page's program (rollway.js, rollway.wasm, rollway.data): the
#                 browser's frame callback drives it, its data folder is the page's
#                 persistent storage, its files are packed from ROLLWAY_WEB_PACKAGE.
#   rollway_node  the native entry under node, on the machine's own files: headless runs
#                 whose reports can be compared with the native program's.
set(ROLLWAY_WEB_PACKAGE "" CACHE PATH "Folder packed into the page's file system (scripts/web fills it)")

set(web_link_common -sALLOW_MEMORY_GROWTH=1 -sMINIFY_HTML=0)

add_executable(rollway src/browser_main.cpp)
target_link_libraries(rollway PRIVATE rollway_app)
# EM_ASM's $0 arguments.
target_compile_options(rollway PRIVATE -Wno-dollar-in-identifier-extension)
target_link_options(rollway PRIVATE ${web_link_common}
  -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sGL_PREINITIALIZED_CONTEXT=1
  -lidbfs.js
  "-sEXPORTED_FUNCTIONS=[_main,_rollway_report,_rollway_touch_targets,_rollway_set_safe_area]"
  "-sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,UTF8ToString,addRunDependency,removeRunDependency]"
  "--preload-file=${ROLLWAY_WEB_PACKAGE}@/")
set_property(TARGET rollway APPEND PROPERTY LINK_DEPENDS "${ROLLWAY_WEB_PACKAGE}/.stamp")

add_executable(rollway_node src/main.cpp)
target_link_libraries(rollway_node PRIVATE rollway_app)
target_link_options(rollway_node PRIVATE ${web_link_common} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
