#pragma once

/// Joins the shared state of data/ (the loaded tables) to the one reset registry.
void registerDataSharedState();
