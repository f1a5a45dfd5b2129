# Box2D, compiled here from Debian's source package for every build, desktop
# and browser alike, so both run one physics: the same code, the same flags,
# and rotations (b2Rot) on engine/math/portable_math.h instead of the C
# library's sinf/cosf/atan2f, whose last bit differs between platforms.
#
# The source is unpacked by tools/debian_source.sh under UPDRAFT_SOURCE_CACHE
# (default: the build directory's _deps/src), or taken from BOX2D_SOURCE.
set(BOX2D_SOURCE "" CACHE PATH "An unpacked Box2D source package (empty: fetched with apt-get source)")
set(UPDRAFT_SOURCE_CACHE "$ENV{UPDRAFT_SOURCE_CACHE}" CACHE PATH "Where Debian source packages are unpacked")
if(NOT UPDRAFT_SOURCE_CACHE)
  set(UPDRAFT_SOURCE_CACHE ${PROJECT_BINARY_DIR}/_deps/src)
endif()

set(box2d_dir "${BOX2D_SOURCE}")
if(NOT box2d_dir)
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/tools/debian_source.sh ${UPDRAFT_SOURCE_CACHE} box2d
    OUTPUT_VARIABLE box2d_dir OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE fetched)
  if(NOT fetched EQUAL 0)
    message(FATAL_ERROR "Box2D's Debian source could not be fetched (tools/debian_source.sh)")
  endif()
endif()
if(NOT EXISTS ${box2d_dir}/include/box2d/b2_math.h)
  message(FATAL_ERROR "${box2d_dir} is not a Box2D source package")
endif()

# A copy of the source with three changes, in this order:
# - box2d_disabled_bodies.patch: disabled bodies wait out of the world's
#   body list, so a pool's parked bodies cost a step nothing (every step
#   walked them five times);
# - box2d_no_step_profile.patch: the step's profile timers and the
#   time-of-impact statistics' one, which read the clock seven times an
#   island and twice a swept pair in every step, stand still (nothing here
#   reads them).
# - box2d_reserve_proxies.patch: b2World::ReserveProxies makes the
#   broad-phase's room up front, so bodies enabled in play allocate nothing.
# The copy is made afresh in a stage and only files that changed reach the
# build's tree, so a configure rebuilds nothing it need not.
set(box2d_stage ${PROJECT_BINARY_DIR}/box2d/stage)
file(REMOVE_RECURSE ${box2d_stage})
file(COPY ${box2d_dir}/include ${box2d_dir}/src DESTINATION ${box2d_stage})
find_program(PATCH_COMMAND patch REQUIRED)
foreach(name box2d_disabled_bodies box2d_no_step_profile box2d_reserve_proxies)
  set(box2d_patch ${PROJECT_SOURCE_DIR}/cmake/${name}.patch)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${box2d_patch})
  execute_process(COMMAND ${PATCH_COMMAND} -p1 --forward --quiet -i ${box2d_patch}
    WORKING_DIRECTORY ${box2d_stage} RESULT_VARIABLE patched)
  if(NOT patched EQUAL 0)
    message(FATAL_ERROR "${box2d_patch} does not apply to ${box2d_dir}")
  endif()
endforeach()

# The headers, with the rotation's trigonometry on the shared functions. Each
# edit must find its text: a Box2D that changed there fails here, not in play.
set(box2d_include ${PROJECT_BINARY_DIR}/box2d/include)
file(READ ${box2d_stage}/include/box2d/b2_math.h b2_math)
function(box2d_edit from to)
  string(FIND "${b2_math}" "${from}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "Box2D's b2_math.h has no \"${from}\" to put on the shared math")
  endif()
  string(REPLACE "${from}" "${to}" edited "${b2_math}")
  set(b2_math "${edited}" PARENT_SCOPE)
endfunction()
box2d_edit("#include \"b2_api.h\"" "#include \"b2_api.h\"\n#include \"engine/math/portable_math.h\"")
box2d_edit("#define\tb2Atan2(y, x)\tatan2f(y, x)" "#define\tb2Atan2(y, x)\t::updraft::mathf::Atan2(y, x)")
box2d_edit("s = sinf(angle)" "s = ::updraft::mathf::Sin(angle)")
box2d_edit("c = cosf(angle)" "c = ::updraft::mathf::Cos(angle)")
foreach(f sinf cosf atan2f tanf)
  if(b2_math MATCHES "[^a-z_]${f}\\(")
    message(FATAL_ERROR "b2_math.h still calls ${f} after the edits")
  endif()
endforeach()
file(WRITE ${box2d_stage}/include/box2d/b2_math.h "${b2_math}")

set(box2d_src ${PROJECT_BINARY_DIR}/box2d/src)
file(GLOB_RECURSE staged RELATIVE ${box2d_stage} ${box2d_stage}/include/box2d/* ${box2d_stage}/src/*)
foreach(f ${staged})
  get_filename_component(to_dir ${PROJECT_BINARY_DIR}/box2d/${f} DIRECTORY)
  file(MAKE_DIRECTORY ${to_dir})
  file(COPY_FILE ${box2d_stage}/${f} ${PROJECT_BINARY_DIR}/box2d/${f} ONLY_IF_DIFFERENT)
endforeach()

file(GLOB_RECURSE box2d_sources ${box2d_src}/*.cpp)
add_library(box2d STATIC ${box2d_sources})
add_library(box2d::box2d ALIAS box2d)
target_include_directories(box2d SYSTEM PUBLIC ${box2d_include})
target_include_directories(box2d PRIVATE ${box2d_src} ${PROJECT_SOURCE_DIR})
target_link_libraries(box2d PUBLIC updraft_engine_math)
set_target_properties(box2d PROPERTIES UNITY_BUILD OFF CXX_STANDARD 17)
# Optimised even in Debug builds, as the packaged library was: the suite
# steps many worlds. Never fast-math; no fused multiply-adds (see the
# project's -ffp-contract=off).
target_compile_options(box2d PRIVATE -w $<$<CONFIG:Debug>:-O2>)
if(EMSCRIPTEN)
  # Speed over size for the step, as the packaged browser library had.
  target_compile_options(box2d PRIVATE -O3)
endif()
