#pragma once

/// Registers the component types of input/ that scene and prefab files may name. Once is enough;
/// later calls do nothing.
void registerInputComponents();
