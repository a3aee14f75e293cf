/*
 * Builds the one shared, empty slot set on first call.
 */
#include "core/RootPorts.h"

RootPorts& RootPorts::get() {
    static RootPorts ports;
    return ports;
}
