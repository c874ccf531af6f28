# The browser build's faces (web/fonts.txt): subset from Debian's font files into the resource tree that
# the page's packages are made from, with their licences laid beside them in the site.
# Debian's python3-fonttools belongs to Debian's Python, whichever python3 comes first on PATH.
set(BW_FONTTOOLS_PYTHON /usr/bin/python3 CACHE FILEPATH "A Python with fontTools (Debian's python3-fonttools)")

function(bw_web_fonts resource_dir site_dir)
    file(GLOB texts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/tex/*.txt)
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/web-fonts.stamp)
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${BW_FONTTOOLS_PYTHON} ${PROJECT_SOURCE_DIR}/tools/web/subset_fonts.py
                --list ${PROJECT_SOURCE_DIR}/web/fonts.txt --tex ${PROJECT_SOURCE_DIR}/resources/tex
                --out ${resource_dir} --licences ${site_dir} --python ${BW_FONTTOOLS_PYTHON}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${PROJECT_SOURCE_DIR}/web/fonts.txt ${PROJECT_SOURCE_DIR}/tools/web/subset_fonts.py ${texts}
        COMMENT "Subsetting the page's fonts"
        VERBATIM)
    add_custom_target(bw_web_fonts DEPENDS ${stamp})
endfunction()
