#pragma once
#include <gtest/gtest.h>

#include "data/DataTableManager.h"
#include "profile/StoreManager.h"

namespace testing_support {

/// The shipped tables loaded and a new player's profile in the store; both cleared afterwards.
class TablesAndNewProfile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(DataTableManager::init().ok);
        StoreManager::actorInfo = ActorInfo{};
    }
    void TearDown() override {
        DataTableManager::clear();
        StoreManager::actorInfo = ActorInfo{};
    }
};

} // namespace testing_support
