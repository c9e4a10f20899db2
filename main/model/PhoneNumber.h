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

} // namespace PhoneNumber
