# Run by cpack before it packs: the game's program moves from usr/bin to usr/games in the staging
# folder. The program finds ../share/brindlewick/ from either.
file(GLOB_RECURSE games LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*/usr/bin/brindlewick")
foreach(game IN LISTS games)
    get_filename_component(bin ${game} DIRECTORY)
    file(MAKE_DIRECTORY ${bin}/../games)
    file(RENAME ${game} ${bin}/../games/brindlewick)
    file(GLOB left ${bin}/*)
    if(NOT left)
        file(REMOVE_RECURSE ${bin})
    endif()
endforeach()
