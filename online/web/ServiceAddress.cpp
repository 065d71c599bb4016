/*
 * Splits an address by hand into scheme, host and port, and uses that split to judge addresses,
 * compare origins and resolve redirects. OriginOf sets valid only at its end, so an early return
 * may leave fields filled but still counts as invalid. Resolve only joins text and judges nothing,
 * so its result needs its own IsAllowed test and origin comparison.
 */
#include "ServiceAddress.h"

namespace ServiceAddress
{
    bool Origin::operator== (const Origin& other) const
    {
        // An invalid origin equals nothing, not even itself, so two unreadable addresses never
        // pass as the same origin.
        return valid && other.valid && scheme == other.scheme && host == other.host && port == other.port;
    }

    Origin OriginOf (const juce::String& address)
    {
        Origin origin;
        const auto schemeEnd = address.indexOf ("://");
        if (schemeEnd <= 0)
            return origin;

        origin.scheme = address.substring (0, schemeEnd).toLowerCase();
        const auto rest = address.substring (schemeEnd + 3);
        const auto authority = rest.substring (0, rest.indexOfAnyOf ("/?#") < 0 ? rest.length() : rest.indexOfAnyOf ("/?#"));
        if (authority.containsChar ('@'))
            return origin;

        juce::String portText;
        if (authority.startsWithChar ('['))
        {
            // An IPv6 host contains colons itself, so the port is looked for only after the
            // bracket. The brackets stay in host, as IsAllowed expects.
            const auto close = authority.indexOfChar (']');
            if (close < 0)
                return origin;
            origin.host = authority.substring (0, close + 1);
            const auto after = authority.substring (close + 1);
            if (after.isNotEmpty())
            {
                if (! after.startsWithChar (':'))
                    return origin;
                portText = after.substring (1);
            }
        }
        else
        {
            const auto colon = authority.indexOfChar (':');
            origin.host = colon < 0 ? authority : authority.substring (0, colon);
            if (colon >= 0)
                portText = authority.substring (colon + 1);
        }
        origin.host = origin.host.toLowerCase();

        if (portText.isNotEmpty())
        {
            // Five digits cannot overflow an int; 99999 passes here and fails the range test
            // below.
            if (! portText.containsOnly ("0123456789") || portText.length() > 5)
                return origin;
            origin.port = portText.getIntValue();
        }
        else
        {
            origin.port = origin.scheme == "https" ? 443 : (origin.scheme == "http" ? 80 : 0);
        }

        origin.valid = origin.host.isNotEmpty() && origin.port > 0 && origin.port < 65536;
        return origin;
    }

    bool IsAllowed (const juce::String& address)
    {
        const auto origin = OriginOf (address);
        if (! origin.valid || address.containsAnyOf (" \t\r\n\"\\"))
            return false;
        if (origin.scheme == "https")
            return true;
        return origin.scheme == "http" && (origin.host == "127.0.0.1" || origin.host == "[::1]");
    }

    juce::String Resolve (const juce::String& from, const juce::String& location)
    {
        if (location.contains ("://"))
            return location;

        const auto origin = OriginOf (from);
        const auto schemeEnd = from.indexOf ("://") + 3;
        const auto pathStart = from.indexOfAnyOf ("/?#", schemeEnd);
        const auto root = pathStart < 0 ? from : from.substring (0, pathStart);

        // Tested before the single slash, which would match too and wrongly keep the old host.
        if (location.startsWith ("//"))
            return origin.scheme + ":" + location;
        if (location.startsWithChar ('/'))
            return root + location;

        const auto path = pathStart < 0 ? juce::String ("/") : from.substring (pathStart).upToFirstOccurrenceOf ("?", false, false);
        return root + path.upToLastOccurrenceOf ("/", true, false) + location;
    }

    juce::String EscapePathSegment (const juce::String& value)
    {
        juce::String escaped;
        const char* hex = "0123456789ABCDEF";
        for (auto* p = value.toRawUTF8(); *p != 0; ++p)
        {
            // Unsigned, so that c >> 4 stays within 0 to 15 for bytes above 127. Characters
            // outside ASCII are escaped byte by byte, and a dot (0x2E) becomes "%2E".
            const auto c = (unsigned char) *p;
            if (juce::CharacterFunctions::isLetterOrDigit ((char) c) && c < 128)
                escaped << (char) c;
            else if (c == '-' || c == '_' || c == '~')
                escaped << (char) c;
            else
                escaped << '%' << hex[c >> 4] << hex[c & 15];
        }
        return escaped;
    }
}
