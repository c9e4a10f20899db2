#pragma once

class QCoreApplication;

// Qt's own texts (standard buttons, edit menus, network errors) in German, whatever the locale.
namespace Translations {
// Loads Qt's German catalogues into the application; false when they are not installed.
bool installGerman(QCoreApplication& app);
} // namespace Translations
