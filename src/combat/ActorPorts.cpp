/*
 * Keeps the shared slots in a function-local static, built on first use.
 */
#include "combat/ActorPorts.h"

ActorPorts& ActorPorts::get() {
    static ActorPorts ports;
    return ports;
}
