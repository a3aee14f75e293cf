/*
 * Keeps a replaceable analytics service and supplies a local one that records events in memory and
 * in a file.
 */
#include "platform/Analytics.h"

#include <chrono>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/Preferences.h"

namespace platform {
namespace {

Analytics* installed = nullptr;

} // namespace

// Built on first use, so it is ready even for calls made during static initialisation.
LocalAnalytics& localAnalytics() {
    static LocalAnalytics service;
    return service;
}

Analytics& Analytics::instance() { return installed ? *installed : localAnalytics(); }
void Analytics::install(Analytics* service) { installed = service; }

void LocalAnalytics::logEvent(const std::string& name) {
    // Throws before anything is recorded, so a failed event appears neither in sent() nor in the
    // file.
    if (failing) throw std::runtime_error("analytics service unavailable");
    sent_.push_back(name);
    const std::string& home = Preferences::homeDir();
    if (home.empty()) return;
    using namespace std::chrono;
    // The ordered variant keeps "time" before "name" in the written line.
    nlohmann::ordered_json line;
    line["time"] = duration<double>(system_clock::now().time_since_epoch()).count();
    line["name"] = name;
    std::ofstream out(home + "/analytics.jsonl", std::ios::app);
    // Analytics is best effort: an event that cannot be appended is dropped, like an unsent one.
    out << line.dump() << '\n';
}

} // namespace platform
