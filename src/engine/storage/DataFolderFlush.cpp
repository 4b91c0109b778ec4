/*
 * Calls the page's rollwayFlush hook if present; outside Emscripten builds it does nothing.
 */
#include "engine/storage/DataFolderState.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace rollway::storage {

void DataFolderChanged() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module.rollwayFlush) Module.rollwayFlush();
    });
#endif
}

}  // namespace rollway::storage
