/*
 * Picks the offscreen platform in the member initializer, before QApplication reads
 * QT_QPA_PLATFORM, then applies the program's look.
 */
#include "helpers/WidgetBenchApp.h"

#include "ui/look/Look.h"

WidgetBenchApp::WidgetBenchApp(int& argc, char** argv) : m_app(offscreenUnlessChosen(argc), argv)
{
    Look::setUpApplication();
}

int& WidgetBenchApp::offscreenUnlessChosen(int& argc)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return argc;
}
