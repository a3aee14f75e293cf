#pragma once

/// Registers every component type that scene and prefab files may name: each folder registers
/// its own. Called once at start-up.
void registerGameComponents();
