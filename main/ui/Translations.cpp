/*
 * Loads Qt's German catalogues from Qt's installed translations folder and installs them into the
 * application.
 */
#include "ui/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool Translations::installGerman(QCoreApplication& app)
{
    // "qt_de" names the catalogues of every Qt module (qtbase_de, qtmultimedia_de, ...).
    auto* translator = new QTranslator(&app);
    // The locale-based load tries the German variants of the name in turn, such as qt_de_DE and
    // then qt_de.
    if (!translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qt"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // A translator that found no catalogue is deleted rather than left as a child of the
        // application.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
