# Writes SITE/files.json: the build's version (a hash of the program and its files) and the size
# of each file a start downloads, which the page's progress bar counts against and the service
# worker keeps the files under.
#   cmake -DSITE=DIR -P files-list.cmake
set(hashes "")
set(sizes "")
foreach(name fpsgame.js fpsgame.wasm fpsgame.data)
  file(SIZE ${SITE}/${name} size)
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND hashes ${hash})
  if(sizes)
    string(APPEND sizes ", ")
  endif()
  string(APPEND sizes "\"${name}\": ${size}")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 version)
file(WRITE ${SITE}/files.json "{\"version\": \"${version}\", \"files\": {${sizes}}}\n")
