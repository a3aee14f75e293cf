#pragma once

/// Registers the component types of ui/ that scene and prefab files may name. Once is enough;
/// later calls do nothing.
void registerUIComponents();
