// Any JSON read as a scene or prefab file: the builder refuses it with a message naming the file
// and the object, or builds it; it never crashes.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Components.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/UI.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::setQuiet(true);
    platform::registerEngineComponents();
    registerGameComponents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const nlohmann::json file = nlohmann::json::parse(data, data + size, nullptr, false);
    if (file.is_discarded() || !file.is_object()) return 0;
    try {
        platform::Resources::buildObjects(file, "fuzz.json");
    } catch (const platform::SceneError&) {
    }
    return 0;
}
