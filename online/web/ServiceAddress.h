// The web service's address rules. The bearer token goes only to an https address, or to
// plain http on this machine's loopback interface (the tests' server); a redirect is
// followed only within the origin the request was sent to.
#pragma once

#include <juce_core/juce_core.h>

namespace ServiceAddress
{
    struct Origin
    {
        juce::String scheme, host;
        int port = 0;
        bool valid = false;

        bool operator== (const Origin& other) const;
    };

    // Scheme, host and port of an absolute address; a user part, a missing host or a port
    // that is not a number make it invalid.
    Origin OriginOf (const juce::String& address);

    // True for https:// with a host, and for http:// to 127.0.0.1 or [::1].
    bool IsAllowed (const juce::String& address);

    // Where a redirect's Location leads from the address that answered with it.
    juce::String Resolve (const juce::String& from, const juce::String& location);

    // A value percent-encoded to be one path segment: only letters, digits, '-', '_' and
    // '~' stay as they are, so that "/", "?" and dots cannot change the path.
    juce::String EscapePathSegment (const juce::String& value);
}
