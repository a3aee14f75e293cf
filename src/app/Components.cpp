#include "app/Components.h"

#include "platform/Resources.h"

void registerGameComponents() {
    using platform::ComponentRegistry;
    static bool done = false;
    if (done) return;
    done = true;
}
