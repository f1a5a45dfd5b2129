# The browser page: updraft.js + .wasm + .data (assets/ and the content data
# files, preloaded into the virtual file system) and index.html beside them.
set(web_root /updraft)
set(web_source ${PROJECT_SOURCE_DIR}/web)
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
file(GLOB_RECURSE web_content CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*.json)

set_target_properties(updraft PROPERTIES SUFFIX .js
  LINK_DEPENDS "${web_source}/pre.js;${web_assets};${web_content}")
target_link_options(updraft PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  # The page's tests read the saved files through it.
  -sEXPORTED_RUNTIME_METHODS=[FS]
  -lidbfs.js
  --pre-js=${web_source}/pre.js
  --preload-file=${PROJECT_SOURCE_DIR}/assets@${web_root}/assets
  --preload-file=${PROJECT_SOURCE_DIR}/content@${web_root}/content
  # Only the data files of content/: its C++ is compiled in.
  "--exclude-file=*.cpp" "--exclude-file=*.h" "--exclude-file=CMakeLists.txt")

configure_file(${web_source}/index.html ${PROJECT_BINARY_DIR}/index.html COPYONLY)
configure_file(${PROJECT_SOURCE_DIR}/assets/icon.png ${PROJECT_BINARY_DIR}/icon.png COPYONLY)
