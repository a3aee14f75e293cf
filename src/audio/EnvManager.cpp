/*
 * Takes the ambience path from the scene's fields, offering the present value as default.
 */
#include "audio/EnvManager.h"

#include "platform/Resources.h"

void EnvManager::read(const platform::FieldReader& f) { evnSound = f.getString("evnSound", evnSound); }
