#pragma once

#include <QString>
#include <functional>

// Opens one of the program's windows by its id ("settings", "log", "qr") and brings the
// program to the front; a window already open is raised, never opened twice.
using OpenWindow = std::function<void(const QString& id)>;
