# Writes the AppStream metadata: -DIN=template -DOUT=file -DBW_APP_ID=id -DPROJECT_VERSION=v
# -DBW_RELEASE_DATE=date [-DBW_HOMEPAGE_URL=https://...]. AppStream wants absolute https:// addresses,
# so the homepage and the gallery's screenshots are named only when a base address is given.
set(BW_METAINFO_URLS "")
set(BW_METAINFO_SCREENSHOTS "")
if(BW_HOMEPAGE_URL)
    if(NOT BW_HOMEPAGE_URL MATCHES "^https://[^ <>\"&]+$")
        message(FATAL_ERROR "BW_HOMEPAGE_URL must be an https:// address, not ${BW_HOMEPAGE_URL}")
    endif()
    string(REGEX REPLACE "/+$" "" base "${BW_HOMEPAGE_URL}")
    set(BW_METAINFO_URLS "  <url type=\"homepage\">${base}/</url>\n")
    # The gallery's pictures (scripts/screens), published under the base as screenshots/NAME.png.
    set(shots "  <screenshots>\n")
    set(default " type=\"default\"")
    foreach(pair "menu=The main menu and its stage list" "play=A board in play" "result=A stage cleared"
                 "challenge=Challenge mode against the clock")
        string(REPLACE "=" ";" parts "${pair}")
        list(GET parts 0 name)
        list(GET parts 1 caption)
        string(APPEND shots "    <screenshot${default}>\n      <caption>${caption}</caption>\n"
               "      <image type=\"source\" width=\"720\" height=\"1280\">${base}/screenshots/${name}.png</image>\n"
               "    </screenshot>\n")
        set(default "")
    endforeach()
    string(APPEND shots "  </screenshots>\n")
    set(BW_METAINFO_SCREENSHOTS "${shots}")
endif()
configure_file(${IN} ${OUT} @ONLY)
