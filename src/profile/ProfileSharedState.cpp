/*
 * Registers two reset callbacks: one calls StoreManager::resetShared, the other replaces the
 * notice slots with empty ones.
 */
#include "profile/ProfileSharedState.h"

#include "core/SharedState.h"
#include "profile/ProfileNotices.h"
#include "profile/StoreManager.h"

void registerProfileSharedState() {
    SharedState::join("StoreManager", [] { StoreManager::resetShared(); });
    SharedState::join("ProfileNotices", [] { ProfileNotices::get() = ProfileNotices(); });
}
