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
// The program's icon in every size desktops ask for, made the application's window icon when
// first asked for: its pictures cost start-up time and memory that a tray program opening no
// window never needs.
QIcon icon();

} // namespace AppInfo
