# The browser build's libraries under the names the desktop build finds them by. Header-only
# libraries come from Debian's own headers (linked into one folder, so the rest of /usr/include
# stays out of the cross build); Bullet and SQLite are wasm builds of Debian's sources
# (tools/web_deps.sh, installed under DIG_WEB_PREFIX).
set(DIG_WEB_PREFIX "" CACHE PATH "Bullet and SQLite built for wasm (tools/web_deps.sh)")
if(NOT EXISTS "${DIG_WEB_PREFIX}/lib/libBulletDynamics.a" OR NOT EXISTS "${DIG_WEB_PREFIX}/lib/libsqlite3.a")
  message(FATAL_ERROR "DIG_WEB_PREFIX (${DIG_WEB_PREFIX}) has no wasm Bullet and SQLite: build them with ./web --build")
endif()

set(dig_headers ${CMAKE_BINARY_DIR}/system-headers)
file(MAKE_DIRECTORY ${dig_headers})
foreach(dir glm nlohmann rapidjson stb)
  if(NOT EXISTS ${dig_headers}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${dig_headers}/${dir} SYMBOLIC)
  endif()
endforeach()

set(RAPIDJSON_INCLUDE_DIR ${dig_headers})
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${dig_headers})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${dig_headers})

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION ${DIG_WEB_PREFIX}/lib/libsqlite3.a
  INTERFACE_INCLUDE_DIRECTORIES ${DIG_WEB_PREFIX}/include)

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET SYSTEM INTERFACE ${DIG_WEB_PREFIX}/include/bullet)
target_link_libraries(PkgConfig::BULLET INTERFACE ${DIG_WEB_PREFIX}/lib/libBulletDynamics.a
  ${DIG_WEB_PREFIX}/lib/libBulletCollision.a ${DIG_WEB_PREFIX}/lib/libLinearMath.a)

# Debian's libstb is a native shared library: the browser build compiles the implementations.
add_library(dig_stb STATIC ${CMAKE_SOURCE_DIR}/src/platform/frontend/web/StbImplementations.c)
target_include_directories(dig_stb SYSTEM PUBLIC ${dig_headers}/stb)

# What the browser tool chain's libraries lack (<coroutine>, floating-point <charconv>), ahead of
# every source.
set(dig_compat ${CMAKE_SOURCE_DIR}/src/platform/frontend/web/compat)
include_directories(BEFORE SYSTEM ${dig_compat})
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${dig_compat}/WebCompat.h>")

# C++ exceptions as the desktop has them (a designer file's parse error is caught, library calls
# may throw), on the browser's own exception handling: no cost where nothing throws.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
