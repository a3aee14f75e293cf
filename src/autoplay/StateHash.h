#pragma once
#include <cstdint>
#include <string>

/// A fingerprint of what a run has become: the player's place and health, every enemy's place,
/// state and health, the profile's counters, the clock and the random draws. Two runs fed the
/// same input give the same value; the first second they differ shows where a run went its own way.
struct StateHash {
    /// The fingerprint of the game as it stands now.
    static std::uint64_t now();
    /// A short reading of the same state, for the message when the fingerprints differ.
    static std::string describe();
};
