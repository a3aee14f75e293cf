#pragma once

/// Registers every component type that scene and prefab files may name. Called once at start-up.
void registerGameComponents();
