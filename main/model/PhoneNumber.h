#pragma once

#include <QString>

// The written forms of one phone number reduced to the form in which numbers are compared.
namespace PhoneNumber {

// Number characters (any with a numeric value) and "+" only, a leading "+" written as "00".
QString international(const QString& number);
// A leading "0049" (Germany) written as the national "0".
QString national(const QString& international);
// The key form of a number: national(international(number)); may be empty.
QString normalize(const QString& number);
// What click-to-dial sends for a number: its number characters and "+", "*", "#". Empty when
// nothing of it can be dialled, and for a number that lost a character on the way (U+FFFD, from
// a line that was not UTF-8): the digits left would ring someone else.
QString dialable(const QString& number);

} // namespace PhoneNumber
