// Any stored value read back as a profile: decoding fails with an error the store catches, or
// gives a profile; it never crashes.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "platform/Log.h"
#include "platform/Settings.h"
#include "profile/ProfileJson.h"
#include "profile/StoreManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::setQuiet(true);
    std::string error;
    platform::Settings::load(10, &error);
    StoreManager::load();  // sets the cipher from the settings; the store itself is not opened
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        // Half the inputs go through the cipher as a stored value would, half straight to the JSON reader.
        const std::string json = (data[0] & 1) ? StoreManager::DecryptDES(text, StoreManager::MD5_KEY) : text;
        ProfileJson::parseActorInfo(json);
    } catch (const std::exception&) {
    }
    return 0;
}
