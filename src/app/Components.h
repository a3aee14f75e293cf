#pragma once

/// Registers every component type that scene and prefab files may name and joins every class
/// with shared state to `SharedState`: each folder does its own. Called once at start-up.
void registerGameComponents();

/// Everything the game declares before its first scene: the engine's and the game's components,
/// the console's commands, and the window console's line handler. Called once at start-up (by the
/// program and by the benchmarks that run the real game).
void registerGame();
