# `cpack -G DEB` in the build folder: two Debian packages of what `cmake --install` lays out, under
# /usr: brindlewick (the game, in /usr/games) and brindlewick-tools (the level tool bw-maps).
# The game depends on the font packages its faces link to and the labels open by path; the library
# packages come from dpkg-shlibdeps.
set(BW_DEB_FONT_PACKAGES ${BW_FONT_LINK_PACKAGES} fonts-comfortaa fonts-nanum fonts-noto-cjk fonts-tlwg-waree-ttf fonts-lohit-deva)

set(CPACK_PACKAGE_NAME brindlewick)
set(CPACK_PACKAGE_VENDOR Quovana)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Each package's synopsis is the first line of its component's description (a package summary would
# stand before both).
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The install runs with the prefix /usr under a staging folder, so what it links within /usr is
# linked as the installed system will see it.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game tools)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Brindlewick developers <brindlewick@quovana.com>")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME brindlewick)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
string(JOIN ", " CPACK_DEBIAN_GAME_PACKAGE_DEPENDS ${BW_DEB_FONT_PACKAGES})
set(CPACK_COMPONENT_GAME_DESCRIPTION
    "One-stroke puzzle game: join the pins in one stroke
A board is pins joined by lines; draw one continuous stroke that passes
each line exactly as many times as it demands. A thousand stages, a
challenge mode against the clock, and a level editor.")

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME brindlewick-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION utils)
set(CPACK_COMPONENT_TOOLS_DESCRIPTION
    "Level tool of the Brindlewick puzzle game
bw-maps checks, solves, generates and draws the game's map files,
without a window.")

# Debian puts games in /usr/games; `cmake --install` into a prefix keeps bin/.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/deb_games_dir.cmake)
include(CPack)
