#include "app/web/IndexedDbStorage.h"

#include <emscripten.h>

#include <cstdlib>

// The save's state lives on the page (Module.fpsgameSave): IDBFS answers in a callback, after
// the frame that began it has returned to the browser.
EM_JS(void, fpsgame_begin_save, (), {
    const save = {ended: false, failure: ""};
    Module.fpsgameSave = save;
    FS.syncfs(false, function(error) {
        save.ended = true;
        if (error) save.failure = String(error.message || error.name || error) || "IndexedDB refused the save";
    });
});

EM_JS(int, fpsgame_save_ended, (), {
    const save = Module.fpsgameSave;
    return save && save.ended ? 1 : 0;
});

EM_JS(char*, fpsgame_save_failure, (), {
    const text = (Module.fpsgameSave && Module.fpsgameSave.failure) || "";
    const size = lengthBytesUTF8(text) + 1;
    const memory = _malloc(size);
    stringToUTF8(text, memory, size);
    return memory;
});

void IndexedDbStorage::BeginSave() { fpsgame_begin_save(); }

bool IndexedDbStorage::SaveEnded(std::string& failure) {
    if (fpsgame_save_ended() == 0) return false;
    char* text = fpsgame_save_failure();
    failure = text;
    std::free(text);
    return true;
}
