#pragma once

/// Registers the component types of ui/ that scene and prefab files may name and joins its
/// classes with shared state to `SharedState`. Once is enough;
/// later calls do nothing.
void registerUIComponents();
