// Where the client may send the user's token, and where the token comes from.
#include "online/web/AccessToken.h"
#include "online/web/JsonReply.h"
#include "online/web/ServiceAddress.h"
#include "support/OnlineFixture.h"
#include <sys/stat.h>
#include <unistd.h>

TEST (ServiceAddressRules, OnlyHttpsOrLoopbackHttp)
{
    // Plain http passes only with a literal loopback address. "localhost" is refused because it is
    // a name that has to be resolved, and 127.0.0.1.example.invalid because it merely starts like
    // the address. A user part, a port above 65535 and a quote in the path are refused even with
    // https.
    struct Row { const char* address; bool allowed; };
    for (const auto& row : { Row { "https://api.example.invalid", true }, Row { "https://api.example.invalid:8443/base", true },
                             Row { "http://127.0.0.1:8080", true }, Row { "http://[::1]:8080", true },
                             Row { "http://api.example.invalid", false }, Row { "http://localhost:8080", false },
                             Row { "http://127.0.0.1.example.invalid", false }, Row { "https://user@api.example.invalid", false },
                             Row { "ftp://api.example.invalid", false }, Row { "https://", false }, Row { "api.example.invalid", false },
                             Row { "https://api.example.invalid:99999", false }, Row { "https://a.invalid/\"x", false } })
        EXPECT_EQ (ServiceAddress::IsAllowed (row.address), row.allowed) << row.address;
}

TEST (ServiceAddressRules, RedirectsResolveAndCompareByOrigin)
{
    const juce::String from ("http://127.0.0.1:8080/api/me?x=1");
    EXPECT_EQ (ServiceAddress::Resolve (from, "/api/v2/me"), "http://127.0.0.1:8080/api/v2/me");
    // A relative target replaces the last segment and drops the query, so /api/me?x=1 with "v2"
    // becomes /api/v2.
    EXPECT_EQ (ServiceAddress::Resolve (from, "v2"), "http://127.0.0.1:8080/api/v2");
    // Two leading slashes name a new host and port and keep only the scheme, so this target has a
    // different origin.
    EXPECT_EQ (ServiceAddress::Resolve (from, "//127.0.0.1:9090/x"), "http://127.0.0.1:9090/x");

    using ServiceAddress::OriginOf;
    // An origin is scheme, host and port. The case of the host, the path and a written default
    // port such as 443 make no difference.
    EXPECT_TRUE (OriginOf ("https://a.invalid/x") == OriginOf ("https://A.invalid:443/y"));
    EXPECT_FALSE (OriginOf ("https://a.invalid") == OriginOf ("http://a.invalid"));
    EXPECT_FALSE (OriginOf ("http://127.0.0.1:1") == OriginOf ("http://127.0.0.1:2"));
    // The dot is encoded too, so that ".." cannot act as a step up. The accented letter becomes
    // its two UTF-8 bytes, %C3%A9.
    EXPECT_EQ (ServiceAddress::EscapePathSegment (juce::CharPointer_UTF8 ("a-b_c~1/../\xc3\xa9?")), "a-b_c~1%2F%2E%2E%2F%C3%A9%3F");
}

TEST (ServiceAddressRules, DeeplyNestedRepliesAreRefusedBeforeParsing)
{
    EXPECT_TRUE (JsonReply::Parse (std::string (100000, '[') + std::string (100000, ']')).isVoid());
    // Brackets inside a string are text and must not count towards the depth.
    EXPECT_TRUE (JsonReply::Parse (R"({"a":"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["})").isObject());
    EXPECT_TRUE (JsonReply::Parse ("not json").isVoid());
    // Found by fuzzing: the id came out as a character no reader takes back from the
    // catalogue's cache.
    EXPECT_TRUE (JsonReply::Parse (juce::String::fromUTF8 ("{\"id\":\"\xff\x99\x99\x99\"}")).isVoid());
}

TEST (AccessTokenFile, ReadOnlyFromAPrivateFileHoldingOneToken)
{
    const auto folder = juce::File::createTempFile ("token");
    // createTempFile only picks an unused name, so the folder still has to be made.
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("web-service-token");
    juce::String problem;

    EXPECT_TRUE (AccessToken::Read (file, problem).isEmpty());
    EXPECT_EQ (problem, "no token file");

    file.replaceWithText ("  abc.DEF-123\n");
    // Mode 0644 lets the group and others read the file. That alone refuses it, though its token
    // is good, and the problem text tells the user the remedy.
    chmod (file.getFullPathName().toRawUTF8(), 0644);
    EXPECT_TRUE (AccessToken::Read (file, problem).isEmpty());
    EXPECT_TRUE (problem.contains ("chmod 600"));

    chmod (file.getFullPathName().toRawUTF8(), 0600);
    // With mode 0600 the same file is accepted, and the spaces and line end around the token are
    // cut off.
    EXPECT_EQ (AccessToken::Read (file, problem), "abc.DEF-123");

    // Sent as it is, a token with a line break inside would add a header of its own to the
    // request.
    file.replaceWithText ("abc\r\nX-Other: 1");
    // Writing the text may put a new file in place of the old one, so the mode is set again.
    // Otherwise the refusal could come from the mode and not from the contents.
    chmod (file.getFullPathName().toRawUTF8(), 0600);
    EXPECT_TRUE (AccessToken::Read (file, problem).isEmpty());
    // The problem text may end up in front of a user or in a log, so it must not quote the file.
    EXPECT_FALSE (problem.contains ("abc"));

    const auto link = folder.getChildFile ("link");
    ASSERT_EQ (symlink (file.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);
    EXPECT_TRUE (AccessToken::Read (link, problem).isEmpty());
    folder.deleteRecursively();
}

TEST (OnlineClientSettings, RefusedAddressesLeaveTheClientAsItWas)
{
    ScopedShellLog shellLog;
    PSInternet client;
    EXPECT_EQ (client.GetBaseURL(), PSInternet::DefaultServiceAddress);
    // The pair is taken or refused as a whole: the second address would pass, but the first is
    // plain http to a host that is not loopback.
    EXPECT_FALSE (client.SetServiceAddresses ("http://api.example.invalid", "https://t.invalid"));
    EXPECT_EQ (client.GetBaseURL(), PSInternet::DefaultServiceAddress);
    EXPECT_TRUE (client.SetServiceAddresses ("https://s.invalid/", "https://t.invalid"));
    // The flag makes GetBaseURL give the second address of the pair in place of the first.
    client.useTestServer = true;
    EXPECT_EQ (client.GetBaseURL(), "https://t.invalid");
}
