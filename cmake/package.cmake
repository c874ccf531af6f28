# `cpack -G DEB` in the build folder: a Debian package of what `cmake --install` lays out, under /usr.
# The font packages the labels open by path; the library packages come from dpkg-shlibdeps.
set(BW_DEB_FONT_PACKAGES fonts-dejavu-core fonts-comfortaa fonts-nanum fonts-noto-cjk fonts-tlwg-waree-ttf fonts-lohit-deva)

set(CPACK_PACKAGE_NAME brindlewick)
set(CPACK_PACKAGE_VENDOR Quovana)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "One-stroke puzzle game: join the pins in one stroke")
set(CPACK_PACKAGE_DESCRIPTION
    "A board is pins joined by lines; draw one continuous stroke that passes each line exactly as many
times as it demands. A thousand stages, a challenge mode against the clock, and a level editor.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Brindlewick developers <brindlewick@quovana.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS ${BW_DEB_FONT_PACKAGES})
include(CPack)
