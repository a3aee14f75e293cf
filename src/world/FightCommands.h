#pragma once
#include <string>

/// Declares the console commands of the fight: enemies, spawn, kill, god.
void registerFightCommands();
/// One line on the fight of the floor, for `status`.
std::string fightStatus();
