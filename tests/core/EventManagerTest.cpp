/*
 * Pins down the order, duplicate, removal and payload rules of the shared event dispatcher. All
 * tests use the one instance from getInstance() and one type number, so what a test registers
 * would still be there for the next. The fixture therefore removes the type's whole chain after
 * each test; the delegates also hold references to the test's local variables and must not be
 * called once it has ended.
 */
#include <gtest/gtest.h>

#include "core/EventManager.h"

namespace {

constexpr int kType = 41;  // a type no game code uses, so the shared dispatcher stays clean

class EventManagerTest : public ::testing::Test {
protected:
    void TearDown() override { EventManager::getInstance().removeEventListener(kType); }
    EventManager& events = EventManager::getInstance();
};

TEST_F(EventManagerTest, ListenersRunInOrderOfAddingAndTwiceWhenAddedTwice) {
    std::string calls;
    EventDelegate a([&](const void*) { calls += "a"; });
    EventDelegate b([&](const void*) { calls += "b"; });
    events.addEventListener(kType, a);
    events.addEventListener(kType, b);
    events.addEventListener(kType, a);
    events.dispatchEvent(kType);
    EXPECT_EQ(calls, "aba");
}

TEST_F(EventManagerTest, RemovingOneOfTwoIdenticalListenersLeavesOneCall) {
    int calls = 0;
    EventDelegate a([&](const void*) { ++calls; });
    events.addEventListener(kType, a);
    events.addEventListener(kType, a);
    // Removal takes one matching entry, not all: two identical entries minus one leave a single
    // call, and the second removal leaves a chain with nothing in it.
    events.removeEventListener(kType, a);
    events.dispatchEvent(kType);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(events.hasEventListener(kType));
    events.removeEventListener(kType, a);
    EXPECT_TRUE(events.hasEventListener(kType));  // an empty chain still counts
    events.dispatchEvent(kType);
    EXPECT_EQ(calls, 1);
}

TEST_F(EventManagerTest, TypesWithoutAChainDoNothingAndWholeChainsGo) {
    EXPECT_FALSE(events.hasEventListener(kType));
    events.dispatchEvent(kType);  // no chain: nothing happens
    int calls = 0;
    events.addEventListener(kType, EventDelegate([&](const void*) { ++calls; }));
    events.removeEventListener(kType);
    EXPECT_FALSE(events.hasEventListener(kType));
    events.dispatchEvent(kType);
    EXPECT_EQ(calls, 0);
}

TEST_F(EventManagerTest, TheNoteReachesTheListener) {
    const int note = 7;
    const void* seen = nullptr;
    events.addEventListener(kType, EventDelegate([&](const void* n) { seen = n; }));
    events.dispatchEvent(kType, &note);
    // The addresses are compared, not the numbers, so the listener must get the very pointer that
    // was dispatched.
    EXPECT_EQ(seen, &note);
}

} // namespace
