# Writes the service worker with the build's hash in its cache name (cmake -P, SITE and TEMPLATE set).
set(hashes "")
foreach(f index.html digbridge.js digbridge.wasm digbridge.data manifest.webmanifest)
  file(SHA256 ${SITE}/${f} h)
  string(APPEND hashes ${h})
endforeach()
string(SHA256 build_hash "${hashes}")
string(SUBSTRING ${build_hash} 0 16 BUILD_HASH)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
