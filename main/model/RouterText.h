#pragma once

#include <QString>
#include <QStringView>

// Text from the router or a caller, made fit for a place that holds one line of the program's own
// text (a label, a row, a notice's title or a part of its body):
// - line breaks and tabs become spaces, other control characters go (a bell or an escape has no
//   business in a notice);
// - explicit direction marks that embed, override or isolate go, so a number cannot be shown
//   reversed, and text with a right-to-left part is put between U+2068 and U+2069, so it cannot
//   turn the program's words around it either. Text with no right-to-left part has nothing to turn
//   and stays as it is, so copying and comparing it see the router's own characters.
namespace RouterText {
QString oneLine(QStringView text);

// Notices show a line and a half of their title; no name, number or host name we show in one is
// longer than this (a host name's label holds at most 63 characters).
constexpr qsizetype noticeLength = 64;
// oneLine, for a part of a notice: longer text is cut to noticeLength characters as a reader
// counts them, the last being "…".
QString inNotice(QStringView text);
} // namespace RouterText
