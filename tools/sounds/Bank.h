#pragma once
// The recipes of the sound bank, one function per clip, grouped by what makes the sound.
#include "Dsp.h"

namespace synth {

// Guns, the rotary gun, mechanisms and footsteps (Weapons.cpp).
Buf pistolShot(Rng& rng);
Buf rifleLoop(Rng& rng);
Buf shotgunShot(Rng& rng);
Buf rotaryGunLoop(Rng& rng);
Buf buttonClick(Rng& rng);
Buf pickUp(Rng& rng);
Buf unlockClick(Rng& rng);
Buf openChest(Rng& rng);
/// A footfall on stone; `heavy` true for the male list, false for the lighter female one.
Buf footstep(Rng& rng, bool heavy, int variant);

// Zombies, animals, the bosses and the player's voice (Creatures.cpp).
Buf zombieIdle(Rng& rng);
Buf zombieAttack(Rng& rng, int variant);
Buf zombieDead(Rng& rng);
Buf creatureDead(Rng& rng);
Buf mouseCry(Rng& rng);
Buf snakeCry(Rng& rng);
Buf leopardCry(Rng& rng, int variant);
Buf raptorCry(Rng& rng, int variant);
Buf tigerCry(Rng& rng, int variant);
Buf wolfCry(Rng& rng);
Buf trexCry(Rng& rng, int variant);
Buf bossCryLoop(Rng& rng);
Buf hurt(Rng& rng, int variant);
Buf actorDead(Rng& rng, bool male);
Buf breath(Rng& rng, bool male);

// Places and music (Places.cpp).
Buf birdsLoop(Rng& rng);
Buf nightLoop(Rng& rng);
Buf rainLoop(Rng& rng);
Buf tombLoop(Rng& rng);
Buf tombMoan(Rng& rng);
Buf tombRumble(Rng& rng);
Buf successFanfare(Rng& rng);
Buf hallTune(Rng& rng);
Buf storyTheme(Rng& rng);

} // namespace synth
