# The browser build's libraries, under the same target names as the desktop's
# (cmake/Dependencies.cmake) so the modules link alike. SDL2, mbedTLS and stb
# come from tools/web/build_deps.sh; Box2D, libogg and libvorbis are compiled here as
# on the desktop (cmake/Box2D.cmake, cmake/Vorbis.cmake); the header-only libraries are the
# host's Debian headers; GL and OpenAL are emscripten's WebGL2 and WebAudio.
set(UPDRAFT_WEB_PREFIX "" CACHE PATH "Install prefix printed by tools/web/build_deps.sh")
if(NOT EXISTS "${UPDRAFT_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "UPDRAFT_WEB_PREFIX must point at tools/web/build_deps.sh's prefix (use ./dev.sh web)")
endif()

# A phone downloads every byte: optimised for size, in the compiler and in
# the link's wasm-opt pass (these come after the build type's -O3 and win).
add_compile_options(-Oz)
add_link_options(-Oz)
# The game's own code and Box2D as one program at the link: what no path
# reaches goes, and what is called once is inlined (-flto only here: the
# link's -flto would ask for emscripten's libraries as bitcode as well).
add_compile_options(-flto)
# The code throws and catches (content errors, no-thread fallbacks).
# WebAssembly's own exceptions, not emscripten's JavaScript ones: no
# JavaScript trampoline around every call that may throw, which made the
# module a fifth larger and every such call slower.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# This libc++ has only <experimental/coroutine>, which engine/core/coroutine.h
# falls back to on purpose; clang 14 warns at every coroutine about it.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# Only the wanted directories of /usr/include: the host's C library headers
# must never shadow emscripten's.
set(web_headers ${PROJECT_BINARY_DIR}/host-headers)
foreach(d glm nlohmann tweeny)
  if(NOT IS_DIRECTORY /usr/include/${d})
    message(FATAL_ERROR "/usr/include/${d} is missing: install the desktop packages (./dev.sh build)")
  endif()
  if(NOT EXISTS ${web_headers}/${d})
    file(MAKE_DIRECTORY ${web_headers})
    file(CREATE_LINK /usr/include/${d} ${web_headers}/${d} SYMBOLIC)
  endif()
endforeach()

function(updraft_web_library name kind)
  cmake_parse_arguments(L "" "LOCATION" "INCLUDE;LINK" ${ARGN})
  add_library(${name} ${kind} IMPORTED)
  if(L_LOCATION)
    set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${L_LOCATION})
  endif()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${L_INCLUDE}"
                                           INTERFACE_LINK_LIBRARIES "${L_LINK}")
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/../Box2D.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../Vorbis.cmake)

set(p ${UPDRAFT_WEB_PREFIX})
updraft_web_library(SDL2::SDL2 STATIC LOCATION ${p}/lib/libSDL2.a INCLUDE ${p}/include/SDL2)
updraft_web_library(PkgConfig::STB STATIC LOCATION ${p}/lib/libstb.a INCLUDE ${p}/include)
updraft_web_library(glm::glm INTERFACE INCLUDE ${web_headers})
updraft_web_library(nlohmann_json::nlohmann_json INTERFACE INCLUDE ${web_headers})
# WebGL2 stands where the desktop loads GL through epoxy.
updraft_web_library(PkgConfig::EPOXY INTERFACE LINK "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")
updraft_web_library(OpenAL::OpenAL INTERFACE LINK "-lopenal")

add_library(updraft_tweeny INTERFACE)
target_include_directories(updraft_tweeny SYSTEM INTERFACE ${web_headers})
add_library(updraft_mbedcrypto INTERFACE)
target_include_directories(updraft_mbedcrypto SYSTEM INTERFACE ${p}/include)
target_link_libraries(updraft_mbedcrypto INTERFACE ${p}/lib/libmbedcrypto.a)
