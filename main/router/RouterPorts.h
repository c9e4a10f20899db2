#pragma once

#include <QtGlobal>

// The router's fixed ports. Tests point them at a fake router on ephemeral loopback ports.
struct RouterPorts
{
    quint16 tr064 = 49000;
    quint16 web = 80;
    quint16 callMonitor = 1012;

    static const RouterPorts& current();
    static void override(const RouterPorts& ports);
};
