# Include trees: a library's include path is a small folder of links under the build, one link per
# source folder it may see, so includes stay root-relative ("game/puzzle/board.h") while an include of
# a folder it may not see (a higher floor, another scene, game/ from engine/) fails to compile.
set(BW_INCLUDE_TREES ${CMAKE_BINARY_DIR}/include-trees)

# bw_include_tree(target folder...): the target, and whatever links it, sees the named root-relative
# folders (for example game/puzzle or tools/soak) through the target's own tree.
function(bw_include_tree target)
    set(tree ${BW_INCLUDE_TREES}/${target})
    file(REMOVE_RECURSE ${tree})
    foreach(folder ${ARGN})
        get_filename_component(parent ${tree}/${folder} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${tree}/${folder} SYMBOLIC)
    endforeach()
    if(CMAKE_GENERATOR MATCHES "Ninja")
        # Ninja compiles from the build folder. A relative path keeps that folder's name out of what
        # the compiler writes into a program (a sanitizer's type names say which header a lambda
        # stands in), so an installed program names no folder of its build.
        file(RELATIVE_PATH relative ${CMAKE_BINARY_DIR} ${tree})
        target_compile_options(${target} PUBLIC -I${relative})
    else()
        target_include_directories(${target} PUBLIC ${tree})
    endif()
endfunction()

# bw_front_end(target): for a front end (desktop/, android/, web/, one folder beside game/). The target
# and whatever links it see the front end's own folder, game/ and engine/, and link the whole game (a
# shared library carries it inside, so what loads it gets no second copy). The front end still calls
# app::connectFloors() itself before the first scene.
function(bw_front_end target)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    bw_include_tree(${target} ${folder} game engine)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL SHARED_LIBRARY OR type STREQUAL MODULE_LIBRARY)
        target_link_libraries(${target} PRIVATE bw_game)
    else()
        target_link_libraries(${target} PUBLIC bw_game)
    endif()
endfunction()
