#pragma once

#include "support/SettingsSandbox.h"

#include <QApplication>

// The process of a benchmark that shows widgets: the offscreen platform unless one is chosen,
// settings in a sandbox, and the program's look.
class WidgetBenchApp
{
public:
    WidgetBenchApp(int& argc, char** argv);

private:
    static int& offscreenUnlessChosen(int& argc);

    SettingsSandbox m_sandbox;
    QApplication m_app;
};
