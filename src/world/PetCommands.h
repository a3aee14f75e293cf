#pragma once

/// Declares the console commands of the pet and the loot: pet, petskill, chest, drop.
void registerPetCommands();
