/*
 * Labels a phone number by where it comes from. It reduces the number to national form, then picks
 * the first case that applies: foreign, local without area code, mobile, special service or city.
 * The last three lookups take the longest matching prefix from fixed tables. Each table is a
 * function-local static built on first use, and C++ makes that first initialisation thread-safe.
 */
#include "model/NumberInfo.h"

#include "model/PhoneNumber.h"

// Matching in longest() takes the longest prefix, so the order of entries does not decide between
// prefixes of different lengths.
const NumberInfo::Table& NumberInfo::countries()
{
    // Neighbours and frequent destinations; anything else is plain "Ausland".
    static const Table table{
        {u"0043"_qs, u"Österreich"_qs},
        {u"0041"_qs, u"Schweiz"_qs},
        {u"0031"_qs, u"Niederlande"_qs},
        {u"0032"_qs, u"Belgien"_qs},
        {u"0033"_qs, u"Frankreich"_qs},
        {u"0034"_qs, u"Spanien"_qs},
        {u"0039"_qs, u"Italien"_qs},
        {u"0044"_qs, u"Großbritannien"_qs},
        {u"0045"_qs, u"Dänemark"_qs},
        {u"0046"_qs, u"Schweden"_qs},
        {u"0047"_qs, u"Norwegen"_qs},
        {u"0048"_qs, u"Polen"_qs},
        {u"00420"_qs, u"Tschechien"_qs},
        {u"00352"_qs, u"Luxemburg"_qs},
        {u"0030"_qs, u"Griechenland"_qs},
        {u"0040"_qs, u"Rumänien"_qs},
        {u"0036"_qs, u"Ungarn"_qs},
        {u"00351"_qs, u"Portugal"_qs},
        {u"00353"_qs, u"Irland"_qs},
        {u"00358"_qs, u"Finnland"_qs},
        {u"00385"_qs, u"Kroatien"_qs},
        {u"0090"_qs, u"Türkei"_qs},
        {u"007"_qs, u"Russland/Kasachstan"_qs},
        {u"001"_qs, u"USA/Kanada"_qs},
        {u"0086"_qs, u"China"_qs},
        {u"0091"_qs, u"Indien"_qs},
        {u"0081"_qs, u"Japan"_qs},
        {u"0061"_qs, u"Australien"_qs},
        {u"0055"_qs, u"Brasilien"_qs},
        {u"00380"_qs, u"Ukraine"_qs},
        {u"00381"_qs, u"Serbien"_qs},
        {u"00386"_qs, u"Slowenien"_qs},
        {u"00421"_qs, u"Slowakei"_qs},
        {u"00355"_qs, u"Albanien"_qs},
    };
    // A reference to the static table, which lives for the rest of the process.
    return table;
}

// Prefixes here are matched only after the mobile ranges have been ruled out.
const NumberInfo::Table& NumberInfo::special()
{
    // Non-geographic numbers whose cost or kind the caller should know.
    static const Table table{
        {u"0800"_qs, u"Kostenlose Servicenummer"_qs},
        {u"0180"_qs, u"Servicenummer"_qs},
        {u"0900"_qs, u"Mehrwertdienst – teuer!"_qs},
        {u"0700"_qs, u"Persönliche Rufnummer"_qs},
        {u"0137"_qs, u"Televoting"_qs},
        {u"0138"_qs, u"Televoting"_qs},
        {u"032"_qs, u"Nationale Rufnummer"_qs},
        {u"0116"_qs, u"Harmonisierter Dienst"_qs},
        {u"0118"_qs, u"Auskunft"_qs},
    };
    return table;
}

// Consulted last; a German number whose area code is missing here gets no label.
const NumberInfo::Table& NumberInfo::cities()
{
    // The larger cities' area codes; smaller places get no label.
    static const Table table{
        {u"030"_qs, u"Berlin"_qs},
        {u"040"_qs, u"Hamburg"_qs},
        {u"089"_qs, u"München"_qs},
        {u"0221"_qs, u"Köln"_qs},
        {u"069"_qs, u"Frankfurt am Main"_qs},
        {u"0711"_qs, u"Stuttgart"_qs},
        {u"0211"_qs, u"Düsseldorf"_qs},
        {u"0231"_qs, u"Dortmund"_qs},
        {u"0201"_qs, u"Essen"_qs},
        {u"0421"_qs, u"Bremen"_qs},
        {u"0341"_qs, u"Leipzig"_qs},
        {u"0351"_qs, u"Dresden"_qs},
        {u"0511"_qs, u"Hannover"_qs},
        {u"0911"_qs, u"Nürnberg"_qs},
        {u"0203"_qs, u"Duisburg"_qs},
        {u"0234"_qs, u"Bochum"_qs},
        {u"0202"_qs, u"Wuppertal"_qs},
        {u"0521"_qs, u"Bielefeld"_qs},
        {u"0228"_qs, u"Bonn"_qs},
        {u"0251"_qs, u"Münster"_qs},
        {u"0721"_qs, u"Karlsruhe"_qs},
        {u"0621"_qs, u"Mannheim"_qs},
        {u"0821"_qs, u"Augsburg"_qs},
        {u"0611"_qs, u"Wiesbaden"_qs},
        {u"0209"_qs, u"Gelsenkirchen"_qs},
        {u"02161"_qs, u"Mönchengladbach"_qs},
        {u"0531"_qs, u"Braunschweig"_qs},
        {u"0371"_qs, u"Chemnitz"_qs},
        {u"0431"_qs, u"Kiel"_qs},
        {u"0241"_qs, u"Aachen"_qs},
        {u"0345"_qs, u"Halle (Saale)"_qs},
        {u"0391"_qs, u"Magdeburg"_qs},
        {u"0761"_qs, u"Freiburg"_qs},
        {u"02151"_qs, u"Krefeld"_qs},
        {u"0451"_qs, u"Lübeck"_qs},
        {u"0208"_qs, u"Oberhausen"_qs},
        {u"0361"_qs, u"Erfurt"_qs},
        {u"06131"_qs, u"Mainz"_qs},
        {u"0381"_qs, u"Rostock"_qs},
        {u"0561"_qs, u"Kassel"_qs},
        {u"02331"_qs, u"Hagen"_qs},
        {u"0681"_qs, u"Saarbrücken"_qs},
        {u"02381"_qs, u"Hamm"_qs},
        {u"0331"_qs, u"Potsdam"_qs},
        {u"0441"_qs, u"Oldenburg"_qs},
        {u"02171"_qs, u"Leverkusen"_qs},
        {u"0541"_qs, u"Osnabrück"_qs},
        {u"0212"_qs, u"Solingen"_qs},
        {u"06221"_qs, u"Heidelberg"_qs},
        {u"02323"_qs, u"Herne"_qs},
        {u"02131"_qs, u"Neuss"_qs},
        {u"06151"_qs, u"Darmstadt"_qs},
        {u"05251"_qs, u"Paderborn"_qs},
        {u"0941"_qs, u"Regensburg"_qs},
        {u"0841"_qs, u"Ingolstadt"_qs},
        {u"0931"_qs, u"Würzburg"_qs},
        {u"0731"_qs, u"Ulm"_qs},
        {u"07131"_qs, u"Heilbronn"_qs},
        {u"07231"_qs, u"Pforzheim"_qs},
        {u"0551"_qs, u"Göttingen"_qs},
        {u"0471"_qs, u"Bremerhaven"_qs},
        {u"0261"_qs, u"Koblenz"_qs},
        {u"0651"_qs, u"Trier"_qs},
        {u"0365"_qs, u"Gera"_qs},
        {u"03641"_qs, u"Jena"_qs},
        {u"0385"_qs, u"Schwerin"_qs},
        {u"0335"_qs, u"Frankfurt (Oder)"_qs},
        {u"0355"_qs, u"Cottbus"_qs},
        {u"0375"_qs, u"Zwickau"_qs},
        {u"0340"_qs, u"Dessau"_qs},
        {u"0395"_qs, u"Neubrandenburg"_qs},
        {u"0461"_qs, u"Flensburg"_qs},
        {u"04131"_qs, u"Lüneburg"_qs},
        {u"0581"_qs, u"Uelzen"_qs},
        {u"05121"_qs, u"Hildesheim"_qs},
        {u"0571"_qs, u"Minden"_qs},
        {u"05221"_qs, u"Herford"_qs},
    };
    return table;
}

std::optional<QString> NumberInfo::describe(const QString& number)
{
    // Keeps only number characters and "+", with a leading "+" written as "00".
    const QString international = PhoneNumber::international(number);
    // Characters, not UTF-16 units: a digit beyond the BMP counts once.
    if (international.toUcs4().size() < 3)
        return std::nullopt;
    // Folds the German country code into a leading 0, so "+49 30 1234" becomes "0049301234" and
    // then "0301234", which is labelled "Berlin".
    const QString n = PhoneNumber::national(international);
    // Any remaining "00" is a foreign number. For example, "+41 44 1234" becomes "0041441234" and
    // gets "Ausland · Schweiz"; a prefix missing from the table gives plain "Ausland".
    if (n.startsWith(u"00")) {
        if (const auto country = longest(n, countries()))
            return u"Ausland · "_qs + *country;
        return u"Ausland"_qs;
    }
    // Without a leading 0 there is no area code, so "123456" is a local number.
    if (!n.startsWith(u'0'))
        return u"Ortsnetz"_qs;
    // The mobile ranges are tested before the tables, so no table entry can relabel them.
    for (const QStringView mobile : {u"015", u"016", u"017"}) {
        if (n.startsWith(mobile))
            return u"Mobilfunk"_qs;
    }
    // Service prefixes are tried before the area codes.
    if (const auto service = longest(n, special()))
        return service;
    // An unknown area code ends here with no label.
    return longest(n, cities());
}

std::optional<QString> NumberInfo::longest(const QString& number, const Table& table)
{
    // Points into the table, which outlives this call because every table is a static.
    const std::pair<QString, QString>* best = nullptr;
    for (const auto& entry : table) {
        // Strictly longer only, so between prefixes of equal length the earlier entry stays.
        if (number.startsWith(entry.first) && (!best || entry.first.size() > best->first.size()))
            best = &entry;
    }
    if (!best)
        return std::nullopt;
    return best->second;
}
