#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The XML reader stops at the first byte that is not UTF-8 and at the first character XML does not
// admit, and it decodes ahead of the element it reports: one name typed on a phone in another
// encoding, or one escape in a log, would cost the whole answer. Repaired before it reads:
// - in a document that is UTF-8 (declared so, or not declared), bytes that are not UTF-8 become
//   U+FFFD, or go inside a tag or a reference, where the reader takes no U+FFFD;
// - in any document whose encoding keeps ASCII as ASCII, characters XML does not admit go, raw
//   or as character references ("&#0;", "&#x1B;"). A reference is judged as the reader will see
//   it, once the bytes that go are gone ("&#x1" ESC ";" names U+0001 and goes as a whole).
// So what comes out holds nothing to repair: repairing it again changes nothing.
// Documents in UTF-16 or UTF-32 are left as they are.
namespace XMLRepair {
// `xml` itself, not copied, when nothing needs repair: the result then points into `xml`.
QByteArray repaired(QByteArrayView xml);
} // namespace XMLRepair
