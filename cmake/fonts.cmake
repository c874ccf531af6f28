# The faces the game names by resource path (fonts/arial.ttf, fonts/narrow.ttf) are the Debian font
# packages' own files: the resource tree holds links to them, never copies.
# (The machine's own files, in the browser build too: NO_CMAKE_FIND_ROOT_PATH.)
find_file(BW_SANS_FONT NAMES DejaVuSans.ttf
    PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/TTF /usr/share/fonts
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
# A narrow face for the editor's labels that must fit their places.
find_file(BW_NARROW_FONT NAMES LiberationSansNarrow-Regular.ttf
    PATHS /usr/share/fonts/truetype/liberation /usr/share/fonts/TTF /usr/share/fonts
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
# Resource name = system file, for the build tree and the install.
set(BW_FONT_LINKS "arial.ttf=${BW_SANS_FONT}" "narrow.ttf=${BW_NARROW_FONT}")
# The packages that hold them, which the game's package depends on.
set(BW_FONT_LINK_PACKAGES fonts-dejavu-core fonts-liberation)
