// A fresh online client pointed at a loopback server, with the shell's log captured and
// the client's and its catalogue's messages recorded. Catalogue JSON made to order.
#pragma once

#include <gtest/gtest.h>
#include "online/client/PSInternet.h"
#include "support/LoopbackServer.h"
#include "support/MessageRecorder.h"
#include "support/ModuleFixture.h"
#include "support/WaitUntil.h"

namespace OnlineJson
{
    inline std::string Text (const juce::var& value)   { return juce::JSON::toString (value, true).toStdString(); }

    inline juce::var Object (std::initializer_list<std::pair<const char*, juce::var>> properties)
    {
        // The returned var takes a counted reference to the object, which frees it with the last
        // var that holds it.
        auto* object = new juce::DynamicObject();
        for (const auto& [key, value] : properties)
            object->setProperty (key, value);
        return juce::var (object);
    }

    inline juce::var Product (const juce::String& id, const juce::String& type = "presets")
    {
        return Object ({ { "id", id }, { "name", "Product " + id }, { "type", type }, { "manufacturer_name", "Maker" },
                         { "category", "Synths" }, { "current_build", 12 } });
    }

    // One page of the catalogue; last 0 leaves "meta" out.
    inline std::string Page (int current, int last, const juce::StringArray& ids, const juce::String& timestamp = "2024-01-01T00:00:00Z")
    {
        // No ids give an empty "data" array, not a missing one.
        juce::Array<juce::var> products;
        for (const auto& id : ids)
            products.add (Product (id));
        auto page = Object ({ { "data", products }, { "timestamp", timestamp } });
        // The var shares its object, so this changes the page itself. Page (1, 2, ...) gets a
        // current_page of 1 and a last_page of 2.
        if (last != 0)
            page.getDynamicObject()->setProperty ("meta", Object ({ { "current_page", current }, { "last_page", last } }));
        return Text (page);
    }

    inline std::string Profile()
    {
        // The user's id is a number but the manufacturers' ids are strings, and the second
        // manufacturer has an empty website.
        return R"({"data":{"id":42,"name":"T","email":"t@example.invalid","username":"t","allow_notifications":false,)"
               R"("roles":["logs"],"manufacturers":[{"id":"7","name":"Maker","slug":"maker","website":"https://example.invalid"},)"
               R"({"id":"8","name":"Other","slug":"other","website":""}]}})";
    }
}

class OnlineFixture : public ::testing::Test
{
protected:
    // Runs before any member is destroyed, so the recorders are still there to be detached.
    ~OnlineFixture() override   { DropClient(); }

    // The pages' addresses and queries, for the ecosystem id the fixture sets.
    static constexpr const char* firstPage = "/api/products?api_version=9&server_api=2&page=1&ecosystem_id=3";
    // The page number comes last here but before ecosystem_id in firstPage, so the two texts
    // differ in more than the number. LaterPage (2) ends in "server_api=2&page=2".
    static std::string LaterPage (int n)   { return "/api/products?api_version=9&ecosystem_id=3&server_api=2&page=" + std::to_string (n); }

    PSInternet& MakeClient (bool withToken = true) { return MakeClientFor (server, withToken); }

    PSInternet& MakeClientFor (const LoopbackServer& at, bool withToken = true)
    {
        // Destroys the previous client, so a reference from an earlier call is no longer valid.
        // The recorders are emptied after that and attached only at the end, so they hold just the
        // new client's messages from then on.
        DropClient();
        PSPrefs::GetInstance()->EcosystemId = "3";
        messages.messages.clear();
        catalogMessages.messages.clear();
        client = std::make_unique<PSInternet>();
        // Each test starts without a cached catalogue or its files.
        juce::File (client->GetCatalog().GetCacheFolder ({})).deleteRecursively();
        client->GetCatalog().pluginFolder.deleteRecursively();
        // An expectation, not an assertion: a refused address fails the test, but the client is
        // still returned.
        EXPECT_TRUE (client->SetServiceAddresses (at.BaseAddress(), at.BaseAddress()));
        if (withToken)
            client->SetAccessToken (LoopbackServer::testToken);
        client->addActionListener (&messages);
        client->GetCatalog().addActionListener (&catalogMessages);
        return *client;
    }

    void DropClient()
    {
        if (client == nullptr)
            return;
        // The catalogue is reached through the client, so both recorders must be detached before
        // the reset. The null check above makes a second call harmless.
        client->removeActionListener (&messages);
        client->GetCatalog().removeActionListener (&catalogMessages);
        client.reset();
    }

    // Looks once without waiting; wait for a message with Arrives first when the line is written
    // by background work.
    bool LogHas (const juce::String& start) const   { return log.IndexOf (start) >= 0; }

    // Waits until the message has arrived on the message thread.
    bool Arrives (const MessageRecorder& recorder, const juce::String& message, int limitMs = 20000)
    {
        // Matches the whole message, not a part of it, and succeeds at once if it was recorded
        // earlier.
        return WaitUntil ([&] { return recorder.messages.contains (message); }, limitMs);
    }

    // Declaration order matters: logging starts before the capture notes the file sizes, and
    // members go in reverse, so the settings reference is released after the client and server are
    // gone.
    ScopedShellLog shellLog;
    LogCapture log;
    LoopbackServer server;
    MessageRecorder messages, catalogMessages;
    std::unique_ptr<PSInternet> client;
};
