# The browser build's libraries: static emscripten builds that scripts/web-deps leaves in BW_WEB_DEPS,
# under the names the native build finds through pkg-config, so engine/ and game/ link them unchanged.
set(BW_WEB_DEPS "" CACHE PATH "The prefix scripts/web-deps printed")
if(NOT EXISTS "${BW_WEB_DEPS}/.complete")
    message(FATAL_ERROR "BW_WEB_DEPS=${BW_WEB_DEPS} is no finished scripts/web-deps prefix")
endif()
if(NOT BW_ASSETS_FROM)
    message(FATAL_ERROR "the web build takes its resources from a native build: -DBW_ASSETS_FROM=<build dir>")
endif()

# A new prefix (the libraries' versions or recipe changed): forget what was found in the old one.
if(DEFINED BW_WEB_DEPS_USED AND NOT BW_WEB_DEPS_USED STREQUAL BW_WEB_DEPS)
    set(old "${BW_WEB_DEPS_USED}")
    get_cmake_property(cached CACHE_VARIABLES)
    foreach(v IN LISTS cached)
        string(FIND "${${v}}" "${old}" at)
        if(NOT v STREQUAL "BW_WEB_DEPS_USED" AND (at GREATER_EQUAL 0 OR v MATCHES "^__pkg_config_checked_"))
            unset(${v} CACHE)
        endif()
    endforeach()
endif()
set(BW_WEB_DEPS_USED ${BW_WEB_DEPS} CACHE INTERNAL "")

list(APPEND CMAKE_FIND_ROOT_PATH ${BW_WEB_DEPS})
list(APPEND CMAKE_PREFIX_PATH ${BW_WEB_DEPS})
set(ENV{PKG_CONFIG_LIBDIR} "${BW_WEB_DEPS}/lib/pkgconfig:${BW_WEB_DEPS}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
find_package(PkgConfig REQUIRED)
pkg_check_modules(WEBP REQUIRED IMPORTED_TARGET libwebp)
pkg_check_modules(JSONCPP REQUIRED IMPORTED_TARGET jsoncpp)

# SDL's libraries install CMake packages but no pkg-config file when built static.
# Emscripten's sysroot has a package of that name for its own port, which this build does not use.
find_package(SDL2 CONFIG REQUIRED PATHS ${BW_WEB_DEPS}/lib/cmake/SDL2 NO_DEFAULT_PATH)
# SDL_image decodes PNG and JPEG with its built-in stb code and links neither library, but its package
# file still looks for both unless targets of those names exist.
foreach(unused JPEG::JPEG PNG::PNG)
    add_library(${unused} INTERFACE IMPORTED)
endforeach()
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
function(bw_web_library name)
    add_library(PkgConfig::${name} INTERFACE IMPORTED)
    target_link_libraries(PkgConfig::${name} INTERFACE ${ARGN})
endfunction()
bw_web_library(SDL2 SDL2::SDL2-static)
bw_web_library(SDL2_IMAGE SDL2_image::SDL2_image-static PkgConfig::WEBP)
bw_web_library(SDL2_TTF SDL2_ttf::SDL2_ttf-static)
bw_web_library(SDL2_MIXER SDL2_mixer::SDL2_mixer-static)
# No threads on the web: the engine runs its jobs on the main thread there.
add_library(Threads::Threads INTERFACE IMPORTED)

# RapidJSON is header-only: the host's headers, alone in a folder so that no other host header is seen.
find_path(BW_HOST_RAPIDJSON rapidjson/document.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(RAPIDJSON_INCLUDE_DIR ${CMAKE_BINARY_DIR}/rapidjson-include)
file(MAKE_DIRECTORY ${RAPIDJSON_INCLUDE_DIR})
file(CREATE_LINK ${BW_HOST_RAPIDJSON}/rapidjson ${RAPIDJSON_INCLUDE_DIR}/rapidjson SYMBOLIC)
