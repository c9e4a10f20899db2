#include "ui/look/DateText.h"

#include <QHash>
#include <memory>
#include <unicode/udat.h>
#include <unicode/udatpg.h>

namespace DateText {
namespace {

struct FormatCloser
{
    void operator()(UDateFormat* format) const { udat_close(format); }
};
using Format = std::unique_ptr<UDateFormat, FormatCloser>;

// ICU's best pattern for the skeleton of an abbreviated date and a short time in the locale's
// hour cycle; null where ICU cannot build one.
Format makeFormat(const QByteArray& localeID)
{
    UErrorCode status = U_ZERO_ERROR;
    UDateTimePatternGenerator* generator = udatpg_open(localeID.constData(), &status);
    if (U_FAILURE(status))
        return nullptr;
    const std::u16string_view skeleton = u"yMMMdjmm";
    UChar pattern[128];
    const int32_t length = udatpg_getBestPattern(generator, skeleton.data(), int32_t(skeleton.size()),
                                                 pattern, int32_t(std::size(pattern)), &status);
    udatpg_close(generator);
    if (U_FAILURE(status))
        return nullptr;
    UDateFormat* format =
        udat_open(UDAT_PATTERN, UDAT_PATTERN, localeID.constData(), nullptr, -1, pattern, length, &status);
    if (U_FAILURE(status))
        return nullptr;
    return Format(format);
}

} // namespace

QString abbreviatedWithTime(const QDateTime& date, const QLocale& locale)
{
    // Building a format costs far more than using one; the GUI thread keeps one per locale.
    static QHash<QString, std::shared_ptr<UDateFormat>> formats;
    const QString name = locale.name();
    auto found = formats.find(name);
    if (found == formats.end())
        found = formats.insert(name, std::shared_ptr<UDateFormat>(makeFormat(name.toLatin1())));
    UDateFormat* format = found->get();
    if (!format || !date.isValid())
        return locale.toString(date, QLocale::ShortFormat);
    UChar text[128];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = udat_format(format, UDate(date.toMSecsSinceEpoch()), text,
                                       int32_t(std::size(text)), nullptr, &status);
    if (U_FAILURE(status))
        return locale.toString(date, QLocale::ShortFormat);
    return QString(reinterpret_cast<const QChar*>(text), length);
}

} // namespace DateText
