# Every library comes from Debian's packages; dev.sh installs them. Box2D is
# compiled from its Debian source package, as in the browser (cmake/Box2D.cmake),
# and so are libogg and libvorbis (cmake/Vorbis.cmake).
find_package(PkgConfig REQUIRED)
include(${CMAKE_CURRENT_LIST_DIR}/Box2D.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Vorbis.cmake)
find_package(SDL2 REQUIRED)
find_package(OpenAL REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(glm REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

find_path(TWEENY_INCLUDE_DIR tweeny/tweeny.h REQUIRED)
add_library(updraft_tweeny INTERFACE)
target_include_directories(updraft_tweeny SYSTEM INTERFACE ${TWEENY_INCLUDE_DIR})

find_path(MBEDTLS_INCLUDE_DIR mbedtls/cipher.h REQUIRED)
find_library(MBEDCRYPTO_LIBRARY mbedcrypto REQUIRED)
add_library(updraft_mbedcrypto INTERFACE)
target_include_directories(updraft_mbedcrypto SYSTEM INTERFACE ${MBEDTLS_INCLUDE_DIR})
target_link_libraries(updraft_mbedcrypto INTERFACE ${MBEDCRYPTO_LIBRARY})

find_program(XVFB_RUN xvfb-run)
find_program(EMXX em++)
find_program(OPENSSL openssl)

# lld links a test program in a fifth of the default linker's time.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld UPDRAFT_HAVE_LLD)
if(UPDRAFT_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()
