/*
 * Checks a whole text in one forward pass and builds nothing from it. The bytes are first tested
 * for valid UTF-8 and forbidden control characters; then one cursor moves through prolog, root
 * element and trailing comments. Each parsing step either moves the cursor past what it accepts or
 * returns false, and a false ends the whole check, so the cursor is never wound back. Names are
 * kept as views into the caller's text, which must therefore stay unchanged during the call.
 */
#include "core/text/SafeXmlText.h"
#include "core/text/StrictUtf8.h"
#include <cstring>
#include <set>
#include <string_view>
#include <vector>

namespace SafeXmlText
{
namespace
{
    bool IsXmlSpace (char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    // Names in the files we write are ASCII; JUCE's reader ends a name at other characters.
    bool IsNameStart (char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':'; }
    bool IsNameChar (char c) { return IsNameStart (c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

    bool IsDigit (char c) { return c >= '0' && c <= '9'; }
    bool IsHexDigit (char c) { return IsDigit (c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

    // A recursive-descent reader would recurse as deeply as the file nests; this one keeps
    // the open elements' names in a list instead.
    class XmlCheck
    {
    public:
        XmlCheck (const char* text, size_t numBytes, int depthLimit)
            : next (text), end (text + numBytes), maxDepth (depthLimit) {}

        bool Document()
        {
            // The byte order mark is optional, so the result of the skip is ignored.
            Skip ("\xef\xbb\xbf");
            // The prolog: declarations, comments, white space.
            for (;;)
            {
                SkipSpace();
                // The content of a declaration is not examined beyond its name. A DOCTYPE matches
                // neither branch, leaves the loop and fails in Element, since "!" cannot start a
                // name.
                if (Skip ("<?"))
                {
                    if (! Name() || ! SkipPast ("?>"))
                        return false;
                }
                else if (At ("<!--"))
                {
                    if (! Comment())
                        return false;
                }
                else
                    break;
            }
            if (! Element())
                return false;
            for (;;)
            {
                SkipSpace();
                // Reaching the end is a success only here, after a complete root element.
                if (next == end)
                    return true;
                if (! At ("<!--") || ! Comment())
                    return false;
            }
        }

    private:
        bool At (const char* literal) const
        {
            const auto length = std::strlen (literal);
            // The length is compared first, so memcmp never reads past the end of the text.
            return (size_t) (end - next) >= length && std::memcmp (next, literal, length) == 0;
        }

        bool Skip (const char* literal)
        {
            if (! At (literal))
                return false;
            next += std::strlen (literal);
            return true;
        }

        // Moves past the first occurrence of the literal; false when there is none.
        bool SkipPast (const char* literal)
        {
            const std::string_view rest (next, (size_t) (end - next));
            const auto found = rest.find (literal);
            if (found == std::string_view::npos)
                return false;
            next += found + std::strlen (literal);
            return true;
        }

        void SkipSpace()
        {
            while (next < end && IsXmlSpace (*next))
                ++next;
        }

        // Leaves the cursor on the first character that cannot belong to the name; what may follow
        // is for the caller to check.
        bool Name (std::string_view* name = nullptr)
        {
            const auto* start = next;
            if (next == end || ! IsNameStart (*next))
                return false;
            while (next < end && IsNameChar (*next))
                ++next;
            if (name != nullptr)
                *name = std::string_view (start, (size_t) (next - start));
            return true;
        }

        // "<!-- ... -->" with no "--" inside.
        bool Comment()
        {
            // Callers have already matched the four characters of "<!--".
            next += 4;
            const std::string_view rest (next, (size_t) (end - next));
            const auto found = rest.find ("--");
            // The first "--" must itself begin the closing "-->". In "<!--a--->" the three
            // characters found are "---", so the comment is refused.
            if (found == std::string_view::npos || rest.substr (found, 3) != "-->")
                return false;
            next += found + 3;
            return true;
        }

        // "&name;", "&#123;" or "&#x1F;", at the "&". Only the five entities XML defines,
        // and no character reference to NUL or past U+10FFFF.
        bool Reference()
        {
            ++next;
            if (Skip ("#"))
            {
                const bool hex = Skip ("x");
                long value = 0;
                const auto* digits = next;
                while (next < end && (hex ? IsHexDigit (*next) : IsDigit (*next)))
                {
                    const char c = *next++;
                    // Setting bit 0x20 turns an upper-case hex letter into lower case, so one
                    // formula serves both. "&#x1F;" gives 1, then 1 * 16 + 15 = 31.
                    value = value * (hex ? 16 : 10) + (IsDigit (c) ? c - '0' : (c | 0x20) - 'a' + 10);
                    // Tested after each digit, so a long run of digits stops before the value can
                    // overflow.
                    if (value > 0x10ffff)
                        return false;
                }
                // The three tests refuse a reference with no digits, one to character 0 and one
                // without its semicolon.
                return next > digits && value > 0 && Skip (";");
            }
            std::string_view name;
            if (! Name (&name) || ! Skip (";"))
                return false;
            return name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos";
        }

        bool AttributeValue()
        {
            if (next == end || (*next != '"' && *next != '\''))
                return false;
            const char quote = *next++;
            while (next < end && *next != quote)
            {
                // A raw "<" is not allowed in a value, while the other kind of quote counts as
                // ordinary text.
                if (*next == '<')
                    return false;
                if (*next != '&')
                    ++next;
                else if (! Reference())
                    return false;
            }
            // Fails when the text ran out before the closing quote.
            return Skip (quote == '"' ? "\"" : "'");
        }

        // A start tag at its "<", with its attributes; notes whether it closes itself.
        bool StartTag (std::string_view& name, bool& empty)
        {
            ++next;
            if (! Name (&name))
                return false;
            // Holds the names seen in this tag, because XML forbids repeating an attribute; a
            // failed insert marks the duplicate.
            std::set<std::string_view> attributes;
            for (;;)
            {
                const auto* beforeSpace = next;
                SkipSpace();
                empty = Skip ("/>");
                if (empty || Skip (">"))
                    return true;
                std::string_view attribute;
                // An unmoved cursor means no white space came before the attribute, so a="1"b="2"
                // is refused.
                if (next == beforeSpace || ! Name (&attribute) || ! attributes.insert (attribute).second)
                    return false;
                SkipSpace();
                if (! Skip ("="))
                    return false;
                SkipSpace();
                if (! AttributeValue())
                    return false;
            }
        }

        // The root element and everything inside it.
        bool Element()
        {
            // The innermost open element is last. In "<a><b/></a>", "a" is pushed, "b" closes
            // itself and leaves the list alone, and "</a>" must match the last name before it is
            // removed.
            std::vector<std::string_view> open;
            do
            {
                // The longer openings are tried before the plain "<", which would match them too.
                // A "<?" that gets this far goes to StartTag and fails for want of a name.
                if (Skip ("</"))
                {
                    std::string_view name;
                    if (open.empty() || ! Name (&name) || name != open.back())
                        return false;
                    SkipSpace();
                    if (! Skip (">"))
                        return false;
                    open.pop_back();
                }
                else if (At ("<!--"))
                {
                    if (open.empty() || ! Comment())
                        return false;
                }
                else if (Skip ("<![CDATA["))
                {
                    if (open.empty() || ! SkipPast ("]]>"))
                        return false;
                }
                else if (At ("<"))
                {
                    std::string_view name;
                    bool empty = false;
                    if (! StartTag (name, empty))
                        return false;
                    if (! empty)
                    {
                        open.push_back (name);
                        // Counted after the push: with a limit of 64, the 64th open element passes
                        // and the 65th fails.
                        if ((int) open.size() > maxDepth)
                            return false;
                    }
                    else if (open.empty())
                        return true;
                }
                else if (open.empty())
                    return false;
                else if (At ("]]>"))
                    return false;
                else if (*next != '&')
                    ++next;
                else if (! Reference())
                    return false;
            }
            while (! open.empty() && next < end);
            // Elements still open here mean that the text ended before their end tags.
            return open.empty();
        }

        const char* next;
        const char* const end;
        const int maxDepth;
    };
}

bool IsWellFormed (const char* text, size_t numBytes, int maxDepth)
{
    // This comes first because the parser looks at single bytes and leaves the encoding unchecked.
    // It also refuses NUL.
    if (text == nullptr || ! StrictUtf8::IsValid (text, numBytes))
        return false;
    // Control characters other than tab and line ends are not XML characters at all.
    for (size_t i = 0; i < numBytes; ++i)
        if ((unsigned char) text[i] < 0x20 && ! IsXmlSpace (text[i]))
            return false;
    return XmlCheck (text, numBytes, maxDepth).Document();
}
}
