/*
 * Makes German the default locale, then loads and installs Qt's German catalogues.
 */
#include "ui/app/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool Translations::installGerman(QCoreApplication& app)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    // The default locale is set before the catalogue is looked for, so it changes even when
    // loading fails and false is returned.
    QLocale::setDefault(german);
    // "qt_de" names the catalogues of every Qt module (qtbase_de, qtmultimedia_de, ...).
    auto* translator = new QTranslator(&app);
    if (!translator->load(german, QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // A translator that found no catalogue is deleted rather than left as a child of the
        // application.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
