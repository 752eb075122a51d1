# The web build's libraries: SDL2, Bullet and SQLite built for the web from Debian's source
# packages by scripts/web-deps (cached after the first time), found through their own pkg-config
# files and nowhere on the machine.
execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/web-deps
                OUTPUT_VARIABLE furrow_web_prefixes
                RESULT_VARIABLE furrow_web_deps_status)
if(NOT furrow_web_deps_status EQUAL 0)
  message(FATAL_ERROR "furrow: the web libraries could not be built (scripts/web-deps)")
endif()
string(STRIP "${furrow_web_prefixes}" furrow_web_prefixes)
string(REPLACE "\n" ";" furrow_web_prefixes "${furrow_web_prefixes}")
# Libraries built anew (a new Debian version or recipe) are found anew.
if(NOT "${furrow_web_prefixes}" STREQUAL "${FURROW_WEB_LIBRARIES}")
  get_cmake_property(cached CACHE_VARIABLES)
  foreach(variable ${cached})
    if(variable MATCHES "^(__pkg_config_checked_|pkgcfg_lib_)")
      unset(${variable} CACHE)
    endif()
  endforeach()
  set(FURROW_WEB_LIBRARIES "${furrow_web_prefixes}" CACHE INTERNAL "the web libraries' prefixes")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${furrow_web_prefixes})
list(APPEND CMAKE_PREFIX_PATH ${furrow_web_prefixes})
set(pkg_dirs "")
foreach(prefix ${furrow_web_prefixes})
  list(APPEND pkg_dirs ${prefix}/lib/pkgconfig)
endforeach()
string(REPLACE ";" ":" pkg_dirs "${pkg_dirs}")
set(ENV{PKG_CONFIG_LIBDIR} "${pkg_dirs}")
set(ENV{PKG_CONFIG_PATH} "")

# stb is headers only: Debian's, copied apart so that the machine's /usr/include, whose C library
# is not the web's, stays out of the compiler's search.
file(COPY /usr/include/stb/stb_truetype.h DESTINATION ${CMAKE_BINARY_DIR}/stb/stb)
set(STB_INCLUDE_DIR ${CMAKE_BINARY_DIR}/stb CACHE PATH "stb headers for the web" FORCE)

# What the web's C++ library lacks (C++20 coroutines outside std::experimental, floating-point
# charconv), standing in for it.
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/web/compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)
# The game throws and catches (bad scenario lines, level layout errors); Emscripten leaves C++
# exceptions uncaught unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
