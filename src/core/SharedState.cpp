/*
 * Keeps the resets in one list in join order; the first use builds it, so a join during static
 * initialisation finds it ready.
 */
#include "core/SharedState.h"

#include <utility>

namespace {

struct Entry {
    std::string owner;
    std::function<void()> reset;
};

std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}

} // namespace

void SharedState::join(const std::string& owner, std::function<void()> reset) {
    for (const Entry& e : entries()) {
        if (e.owner == owner) return;
    }
    entries().push_back(Entry{owner, std::move(reset)});
}

void SharedState::resetAll() {
    // A reset must not join a new owner: growing the list would break this loop.
    for (const Entry& e : entries()) e.reset();
}

std::vector<std::string> SharedState::owners() {
    std::vector<std::string> out;
    for (const Entry& e : entries()) out.push_back(e.owner);
    return out;
}
