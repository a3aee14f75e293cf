#pragma once

/// Console commands for hearing the game: the sound switch, one numbered effect at the player,
/// the volume channels and a read-out of what plays. The app calls this once at start-up.
void registerSoundCommands();
