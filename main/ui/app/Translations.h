#pragma once

class QCoreApplication;

// Qt's own texts (standard buttons, edit menus, network errors) and the default locale's dates and
// numbers in German, whatever the desktop's locale: the program's own texts are German.
namespace Translations {
// Makes German the default locale and loads Qt's German catalogues into the application; false
// when the catalogues are not installed.
bool installGerman(QCoreApplication& app);
} // namespace Translations
