# The browser page: updraft.js + .wasm + .data (assets/ and the content data
# files, preloaded into the virtual file system) and the page's files beside them.
set(web_root /updraft)
set(web_source ${PROJECT_SOURCE_DIR}/web)
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
file(GLOB_RECURSE web_content CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*.json)

set_target_properties(updraft PROPERTIES SUFFIX .js
  LINK_DEPENDS "${web_source}/pre.js;${web_source}/library_page.js;${web_assets};${web_content}")
target_link_options(updraft PRIVATE
  # Room for the start (the shared atlas, the decoded sounds) from the
  # first instruction: growing the heap on the way copied it, in the
  # start's longest task.
  -sINITIAL_MEMORY=33554432
  -sALLOW_MEMORY_GROWTH=1
  # Only what a page needs: no code paths for node or workers.
  -sENVIRONMENT=web
  # SDL's surface converter, with its blitters: engine/app/backend/desktop.cpp.
  -Wl,--wrap=SDL_ConvertSurface
  --js-library=${web_source}/library_page.js
  # The page's tests read the saved files through it.
  -sEXPORTED_RUNTIME_METHODS=[FS]
  -lidbfs.js
  --pre-js=${web_source}/pre.js
  --preload-file=${PROJECT_SOURCE_DIR}/assets@${web_root}/assets
  --preload-file=${PROJECT_SOURCE_DIR}/content@${web_root}/content
  # Only the game's data files (content/data_files.h): the C++ is compiled
  # in, and the notes beside the data are for developers.
  "--exclude-file=*.cpp" "--exclude-file=*.h" "--exclude-file=CMakeLists.txt" "--exclude-file=*.md")


# The page around it: index.html, the manifest and its icons, the service
# worker stamped with this build's id, and .br/.gz copies for the server.
find_program(NODE node REQUIRED)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/sizes.json
  COMMAND ${NODE} ${PROJECT_SOURCE_DIR}/tools/web/package.js ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}
  DEPENDS updraft ${PROJECT_SOURCE_DIR}/tools/web/package.js ${web_source}/index.html ${web_source}/sw.js
          ${web_source}/manifest.webmanifest ${PROJECT_SOURCE_DIR}/assets/icon.png
          ${PROJECT_SOURCE_DIR}/assets/sprites/logo.png ${PROJECT_SOURCE_DIR}/content/ui.json
  COMMENT "Packaging the browser build"
  VERBATIM)
add_custom_target(updraft_web_page ALL DEPENDS ${PROJECT_BINARY_DIR}/sizes.json)
