/*
 * One process-wide set of ports: current reads it, override replaces it.
 */
#include "router/RouterPorts.h"

namespace {
RouterPorts g_ports;
}

const RouterPorts& RouterPorts::current()
{
    return g_ports;
}

void RouterPorts::override(const RouterPorts& ports)
{
    g_ports = ports;
}
