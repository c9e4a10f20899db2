#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>

// Runs `secret-tool`, the desktop's own keyring tool, to its end and gives its output; `exitCode`
// gets -1 when it did not end within 20 s. The event loop spins meanwhile, so the tool may wait
// for a service or a prompt served by this process.
QByteArray secretTool(const QStringList& arguments, const QByteArray& input = {}, int* exitCode = nullptr,
                      const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
