/*
 * Fills the component's one object reference from its scene field.
 */
#include "world/FlagItem.h"

#include "platform/Resources.h"

void FlagItem::read(const platform::FieldReader& f) { f.objectRef("flag", flag); }
