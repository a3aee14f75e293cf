#pragma once

/// Joins the shared state of profile/ (the profile and its store, the notice slots) to the one
/// reset registry.
void registerProfileSharedState();
