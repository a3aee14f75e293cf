#pragma once
#include "platform/Render.h"

/// The rooms and corridors of a tomb floor as drawing zones: every top-level "Room_N" and
/// "Corridor_A_B" object is a zone spanning its meshes, and each corridor meets rooms A and B
/// in a doorway at the ends of its floor. Other scenes describe no zones.
void describeFloorZones(platform::RenderZones& out);
