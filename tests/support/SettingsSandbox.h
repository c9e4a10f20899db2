#pragma once

// Gives this test process a settings file of its own (XDG_CONFIG_HOME in a temporary folder),
// so tests that run in parallel never see each other's settings. Create it before anything
// reads or writes QSettings, e.g. as a member of the test class; it starts empty.
class SettingsSandbox
{
public:
    SettingsSandbox();
    // Removes every stored setting.
    static void clear();
};
