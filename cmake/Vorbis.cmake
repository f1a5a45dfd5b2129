# The Ogg Vorbis decoder: the reference libogg and libvorbis, compiled here
# from Debian's source packages for every build (desktop, sanitized, fuzz,
# browser), so the decoder that meets a sound file is the one the sanitizers
# and the fuzzer see. Made for streams from anywhere, unlike the single-file
# decoder it replaced, which crashed on crafted streams with valid checksums.
#
# The sources are unpacked by tools/debian_source.sh under UPDRAFT_SOURCE_CACHE
# (cmake/Box2D.cmake sets it), or taken from OGG_SOURCE and VORBIS_SOURCE.
set(OGG_SOURCE "" CACHE PATH "An unpacked libogg source package (empty: fetched with apt-get source)")
set(VORBIS_SOURCE "" CACHE PATH "An unpacked libvorbis source package (empty: fetched with apt-get source)")

set(ogg_dir "${OGG_SOURCE}")
set(vorbis_dir "${VORBIS_SOURCE}")
if(NOT ogg_dir OR NOT vorbis_dir)
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/tools/debian_source.sh ${UPDRAFT_SOURCE_CACHE} libogg libvorbis
    OUTPUT_VARIABLE vorbis_dirs OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE fetched)
  if(NOT fetched EQUAL 0)
    message(FATAL_ERROR "libogg's and libvorbis's Debian sources could not be fetched (tools/debian_source.sh)")
  endif()
  string(REPLACE "\n" ";" vorbis_dirs "${vorbis_dirs}")
  list(GET vorbis_dirs 0 ogg_dir)
  list(GET vorbis_dirs 1 vorbis_dir)
endif()
if(NOT EXISTS ${ogg_dir}/include/ogg/ogg.h OR NOT EXISTS ${ogg_dir}/src/framing.c)
  message(FATAL_ERROR "${ogg_dir} is not a libogg source package")
endif()
if(NOT EXISTS ${vorbis_dir}/include/vorbis/vorbisfile.h OR NOT EXISTS ${vorbis_dir}/lib/vorbisfile.c)
  message(FATAL_ERROR "${vorbis_dir} is not a libvorbis source package")
endif()

# What configure would write: every target has the fixed-width types.
set(ogg_generated ${PROJECT_BINARY_DIR}/ogg/include)
file(MAKE_DIRECTORY ${ogg_generated}/ogg)
file(CONFIGURE OUTPUT ${ogg_generated}/ogg/config_types.h CONTENT [[
#ifndef __CONFIG_TYPES_H__
#define __CONFIG_TYPES_H__
#include <stdint.h>
typedef int16_t ogg_int16_t;
typedef uint16_t ogg_uint16_t;
typedef int32_t ogg_int32_t;
typedef uint32_t ogg_uint32_t;
typedef int64_t ogg_int64_t;
typedef uint64_t ogg_uint64_t;
#endif
]])

add_library(updraft_ogg STATIC ${ogg_dir}/src/bitwise.c ${ogg_dir}/src/framing.c)
target_include_directories(updraft_ogg SYSTEM PUBLIC ${ogg_dir}/include ${ogg_generated})

# The decoding library and vorbisfile; the encoder and the tools and
# self-tests that share lib/ (barkmel, psytune, tone) are left out.
set(vorbis_sources mdct smallft block envelope window lsp lpc analysis synthesis psy info floor1 floor0
  res0 mapping0 registry codebook sharedbook lookup bitrate vorbisfile)
list(TRANSFORM vorbis_sources PREPEND ${vorbis_dir}/lib/)
list(TRANSFORM vorbis_sources APPEND .c)
add_library(updraft_vorbis STATIC ${vorbis_sources})
target_include_directories(updraft_vorbis SYSTEM PUBLIC ${vorbis_dir}/include)
target_include_directories(updraft_vorbis PRIVATE ${vorbis_dir}/lib)
target_link_libraries(updraft_vorbis PUBLIC updraft_ogg)
if(NOT EMSCRIPTEN)
  target_link_libraries(updraft_vorbis PRIVATE m)
endif()
add_library(vorbis::vorbisfile ALIAS updraft_vorbis)

# C libraries compiled file by file (their file-local names collide), without
# our warnings (not our code), optimised in Debug too: the suite decodes
# every shipped sound.
set_target_properties(updraft_ogg updraft_vorbis PROPERTIES UNITY_BUILD OFF C_STANDARD 99)
foreach(t updraft_ogg updraft_vorbis)
  target_compile_options(${t} PRIVATE -w $<$<CONFIG:Debug>:-O2>)
endforeach()
if(UPDRAFT_SANITIZE)
  # Two idioms of these libraries that UBSan flags on every stream: libogg
  # adds 0 to a null buffer before its first allocation (ogg_sync_buffer) and
  # shifts bytes into an int's sign bit (oggpack_read), as C compilers have
  # always compiled as meant. Off for these two libraries only; AddressSanitizer
  # and every other check stay on.
  foreach(t updraft_ogg updraft_vorbis)
    target_compile_options(${t} PRIVATE -fno-sanitize=pointer-overflow,shift)
  endforeach()
endif()
