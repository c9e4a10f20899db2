#pragma once

#include <QIcon>
#include <QString>
#include <QUrl>

// The program's version and its author's particulars, as the build was configured.
namespace AppInfo {

QString author();
QString email();
QString year();
// "©", the year and the author.
QString copyright();
// The configured version, "–" where the build names none.
QString version();
QString versionText(const QString& configured);
// A new mail to the author with the program's name as its subject.
QUrl mailURL();
QIcon icon();

} // namespace AppInfo
