#pragma once

/// Registers the component types of world/ that scene and prefab files may name. Once is enough;
/// later calls do nothing.
void registerWorldComponents();
