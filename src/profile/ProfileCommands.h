#pragma once

/// Declares the console commands of the profile store: store (its state, or a write now) and
/// cloud (sign-in, save, restore, and the stand-in's failure switches).
void registerProfileCommands();
