# The browser build: the game and the engine layer as they are, the web front end (the shared GL
# drawing plus src/platform/frontend/web), and the site in DIG_WEB_SITE: index.html, the wasm and
# its loader, the designer files packed in one data file, the manifest, icons and service worker.
set(DIG_WEB_SITE "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the playable site is assembled")
set(dig_web ${CMAKE_SOURCE_DIR}/src/platform/frontend/web)

# The desktop window, its SDL devices and SDL_mixer sound stay out; everything else is shared.
dig_library(dig_frontend DIRS platform/frontend
            EXCLUDE /frontend/Frontend\\.cpp$ /frontend/SdlInput\\.cpp$ /frontend/MixerAudioBackend\\.cpp$
            DEPS dig_platform)
# Process signals become the page's own leaving (app/web).
dig_library(dig_app_lib DIRS app/lib EXCLUDE /app/lib/StopSignals\\.cpp$ DEPS dig_game dig_frontend)
target_compile_definitions(dig_app_lib PUBLIC DIG_ASSETS_DIR="/assets")

set(dig_font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
add_executable(digbridge src/app/web/WebMain.cpp src/app/web/WebStopSignals.cpp)
target_link_libraries(digbridge PRIVATE dig_app_lib)
set_target_properties(digbridge PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_options(digbridge PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_FUNCTIONS=_main,_dig_dump,_dig_quit,_dig_saves_copied,_dig_save_writes,_dig_save_copies,_dig_save_failed_copies,_dig_save_copying"
  "-sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString"
  "SHELL:--pre-js ${dig_web}/site/pre.js"
  # The designer files and the interface font, at the places the desktop build reads them from.
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--exclude-file *.md"
  "SHELL:--preload-file ${dig_font}@${dig_font}")
set_property(TARGET digbridge APPEND PROPERTY LINK_DEPENDS ${dig_web}/site/pre.js)

# The site: our own page (emscripten's page template needs a minifier we do not have), the build,
# the icons drawn from the first level's look, and the offline copy named after the build's hash.
set(dig_site_files ${dig_web}/site/index.html ${dig_web}/site/manifest.webmanifest)
add_custom_command(
  OUTPUT ${DIG_WEB_SITE}/digbridge.wasm ${DIG_WEB_SITE}/sw.js ${DIG_WEB_SITE}/icon-192.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DIG_WEB_SITE}
  COMMAND ${CMAKE_COMMAND} -E copy ${dig_site_files} ${CMAKE_BINARY_DIR}/digbridge.js
          ${CMAKE_BINARY_DIR}/digbridge.wasm ${CMAKE_BINARY_DIR}/digbridge.data ${DIG_WEB_SITE}/
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/web_icon.py ${CMAKE_SOURCE_DIR}/assets/scenes/level_01.json
          ${DIG_WEB_SITE} 192 512
  COMMAND ${CMAKE_COMMAND} -DSITE=${DIG_WEB_SITE} -DTEMPLATE=${dig_web}/site/sw.js
          -P ${CMAKE_SOURCE_DIR}/cmake/WebServiceWorker.cmake
  DEPENDS digbridge ${dig_site_files} ${dig_web}/site/sw.js ${CMAKE_SOURCE_DIR}/tools/web_icon.py
          ${CMAKE_SOURCE_DIR}/cmake/WebServiceWorker.cmake
  COMMENT "Assembling the site in ${DIG_WEB_SITE}")
add_custom_target(digbridge_web ALL DEPENDS ${DIG_WEB_SITE}/digbridge.wasm ${DIG_WEB_SITE}/sw.js)
