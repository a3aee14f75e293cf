#pragma once

/// Console commands for testing the player: fire, switch guns, look, hold the stick, take damage,
/// poison, the flashlight and a read-out of the stat block. The app calls this once at start-up.
void registerPlayerCommands();
