/*
 * Looks operations up by name, scanning the list from the front, so the first of two equal names
 * wins.
 */
#include "platform/Operations.h"

namespace platform {

const Operations::Run* Operations::find(const std::string& name) const {
    for (const auto& [declared, run] : list_) {
        if (declared == name) return &run;
    }
    return nullptr;
}

std::vector<std::string> Operations::names() const {
    std::vector<std::string> out;
    for (const auto& entry : list_) out.push_back(entry.first);
    return out;
}

} // namespace platform
