/*
 * Listeners are called synchronously in the order they were added, and one added twice is called
 * twice until each entry is removed.
 */
#include "core/EventManager.h"

EventManager& EventManager::getInstance() {
    static EventManager instance;
    return instance;
}

void EventManager::addEventListener(int type, const EventDelegate& listener) { chains_[type].push_back(listener); }

void EventManager::removeEventListener(int type, const EventDelegate& listener) {
    auto it = chains_.find(type);
    if (it == chains_.end()) return;
    std::vector<EventDelegate>& chain = it->second;
    for (auto r = chain.rbegin(); r != chain.rend(); ++r) {
        if (*r == listener) {
            // A reverse iterator's base lies one element further on, so stepping once more first
            // makes base() point at the match itself.
            chain.erase(std::next(r).base());
            return;
        }
    }
}

void EventManager::removeEventListener(int type) { chains_.erase(type); }

void EventManager::dispatchEvent(int type, const void* note) {
    auto it = chains_.find(type);
    if (it == chains_.end()) return;
    // A copy: a listener may add or remove listeners while the chain runs.
    const std::vector<EventDelegate> chain = it->second;
    // A listener removed during this run is still called in it; one added waits for the next
    // dispatch.
    for (const EventDelegate& listener : chain) listener(note);
}

void EventManager::dispatchEvent(int type) { dispatchEvent(type, nullptr); }

bool EventManager::hasEventListener(int type) const { return chains_.count(type) != 0; }
