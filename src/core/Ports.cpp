/*
 * Picks a tip's outlet afresh on each call: slot or log.
 */
#include "core/Ports.h"

#include "platform/Log.h"

void tipOrLog(const TipSlot& slot, const std::string& msg) {
    if (slot) slot(msg);
    else platform::Log::info("tip: " + msg);
}
