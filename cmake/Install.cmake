# The desktop release: `cmake --install` lays the game out as a Linux program
# (bin/updraft, its data in share/updraft, a desktop entry, icons, AppStream
# metadata) and CPack wraps the same layout into a .deb. The binary finds its
# data from its own directory (content/asset_root.cpp), so any prefix works.
include(GNUInstallDirs)

# Who ships the game names it: the desktop and AppStream id, and the site
# that hosts the screenshots (docs/screenshots/ published under /screenshots).
set(UPDRAFT_APP_ID "example.updraft.Updraft" CACHE STRING "Reverse-DNS id of the desktop entry and AppStream component")
set(UPDRAFT_WEBSITE "https://updraft.example" CACHE STRING "Home page; the screenshots are under <site>/screenshots/")
set(UPDRAFT_ICON_SIZES 16 24 32 48 64 128 256 512)

install(TARGETS updraft RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The window names itself by the same id (its X11 class, its Wayland app id).
target_compile_definitions(updraft_app PRIVATE UPDRAFT_APP_ID="${UPDRAFT_APP_ID}")
set(updraft_data_dir ${CMAKE_INSTALL_DATADIR}/updraft)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${updraft_data_dir}/content FILES_MATCHING PATTERN "*.json")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${updraft_data_dir}/assets PATTERN "*.md" EXCLUDE)

set(packaging ${PROJECT_SOURCE_DIR}/packaging/linux)
set(generated ${PROJECT_BINARY_DIR}/packaging)
configure_file(${packaging}/updraft.desktop.in ${generated}/${UPDRAFT_APP_ID}.desktop @ONLY)
configure_file(${packaging}/updraft.metainfo.xml.in ${generated}/${UPDRAFT_APP_ID}.metainfo.xml @ONLY)
install(FILES ${generated}/${UPDRAFT_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${generated}/${UPDRAFT_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon theme's sizes, made from assets/icon.png at build time.
add_executable(updraft_icon_sizes ${PROJECT_SOURCE_DIR}/tools/icons/icon_sizes.cpp)
target_link_libraries(updraft_icon_sizes PRIVATE PkgConfig::STB)
set(icon_outputs)
foreach(size ${UPDRAFT_ICON_SIZES})
  list(APPEND icon_outputs ${generated}/hicolor/${size}x${size}/apps/${UPDRAFT_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${icon_outputs}
  COMMAND updraft_icon_sizes ${PROJECT_SOURCE_DIR}/assets/icon.png ${generated}/hicolor ${UPDRAFT_APP_ID}
          ${UPDRAFT_ICON_SIZES}
  DEPENDS updraft_icon_sizes ${PROJECT_SOURCE_DIR}/assets/icon.png
  COMMENT "Icons at ${UPDRAFT_ICON_SIZES} pixels")
add_custom_target(updraft_icons ALL DEPENDS ${icon_outputs})
install(DIRECTORY ${generated}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# cpack -G DEB (./dev.sh package): the dependencies are what dpkg-shlibdeps
# finds the binary linking, so a library added or dropped is picked up.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME updraft)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Updraft developers")
set(CPACK_PACKAGE_CONTACT "The Updraft developers <developers@updraft.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "endless vertical jumping game")
set(CPACK_PACKAGE_DESCRIPTION "The character never jumps by itself: it falls, platforms launch it up,\nand the player steers it left and right up an endless sky.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${UPDRAFT_WEBSITE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time (libepoxy opens the GL library SDL's window uses), so
# no link shows them to dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
