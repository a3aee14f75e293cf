/*
 * Holds the single WorldPorts object, built with empty slots on the first call.
 */
#include "world/WorldPorts.h"

WorldPorts& WorldPorts::get() {
    static WorldPorts ports;
    return ports;
}
