# Makes the resource tree's font links: -DDIR=folder -DLINKS="name=target;..." and, for an install,
# -DPREFIX=prefix -DINSIDE=the folder's path within the prefix. A target under the prefix is linked
# by a relative path (a package's files point within it); any other by its absolute path, so an
# install into a home folder still finds the system's fonts.
file(MAKE_DIRECTORY "${DIR}")
foreach(pair IN LISTS LINKS)
    string(REPLACE "=" ";" parts "${pair}")
    list(GET parts 0 name)
    list(GET parts 1 target)
    set(link "${DIR}/${name}")
    file(REMOVE "${link}")
    if(PREFIX AND INSIDE AND target MATCHES "^${PREFIX}/")
        file(RELATIVE_PATH target "${PREFIX}/${INSIDE}" "${target}")
    endif()
    file(CREATE_LINK "${target}" "${link}" SYMBOLIC)
endforeach()
