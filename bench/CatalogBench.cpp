// What the catalogue costs with 5,000 products served in 50 pages by a web server on the
// loopback interface, each figure set beside the floor of the same work done plainly in
// the same run: the client's download, reading and merge beside fetching the same pages
// and parsing them with juce::JSON::parse alone, and the start-up read of the resulting
// "Catalog.db" beside reading the file's bytes and parsing its tree with JUCE.
#include "tests/support/LoopbackServer.h"
#include "tests/support/TemporaryHome.h"
#include "core/PSPrefs.h"
#include "online/client/PSInternet.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{
    using Clock = std::chrono::steady_clock;

    // Also sent as last_page in every page and used as the upper bound when scripting and
    // fetching, so the pages announced and the pages served stay equal.
    constexpr int numPages = 50;
    constexpr int productsPerPage = 100;
    // Odd, so the median of the download runs is a measured middle value, the third of five.
    constexpr int runs = 5;

    // Every varying field comes from id alone, so equal ids give equal products in each run. The
    // var takes a reference to the DynamicObject, which goes away with the last var holding it.
    juce::var BenchProduct (int id)
    {
        auto* p = new juce::DynamicObject();
        p->setProperty ("id", id);
        p->setProperty ("name", "Product " + juce::String (id));
        // Ids 10, 20, 30 and so on are plug-ins: 10 of the 100 products on a page, the other 90
        // being presets.
        p->setProperty ("type", id % 10 == 0 ? "plugins" : "presets");
        p->setProperty ("tag_line", "A warm pad with a slow attack");
        p->setProperty ("description", juce::String::repeatedString ("A long description of the sound. ", 8));
        p->setProperty ("current_build", 12);
        p->setProperty ("release_build", "1.0.9");
        p->setProperty ("avg_rating", 4.5);
        p->setProperty ("status", "published");
        p->setProperty ("icon_id", "img" + juce::String (id));
        p->setProperty ("sounds", juce::Array<juce::var> { "s1-" + juce::String (id), "s2-" + juce::String (id) });
        p->setProperty ("current_price", "12.50");
        p->setProperty ("manufacturer_name", "Maker " + juce::String (id % 7));
        p->setProperty ("category", "Category " + juce::String (id % 13));
        p->setProperty ("published_at", "2021-03-04 05:06:07");
        auto* settings = new juce::DynamicObject();
        settings->setProperty ("keywords", "warm,pad,slow");
        p->setProperty ("settings", juce::var (settings));
        return juce::var (p);
    }

    // Pages count from 1: page 1 holds ids 1 to 100, page 50 holds 4901 to 5000, with no id
    // repeated across pages.
    std::string BenchPage (int page)
    {
        juce::Array<juce::var> products;
        for (int i = 0; i < productsPerPage; ++i)
            products.add (BenchProduct ((page - 1) * productsPerPage + i + 1));
        auto* meta = new juce::DynamicObject();
        meta->setProperty ("current_page", page);
        meta->setProperty ("last_page", numPages);
        auto* root = new juce::DynamicObject();
        root->setProperty ("meta", juce::var (meta));
        root->setProperty ("data", products);
        root->setProperty ("timestamp", "2024-01-01T00:00:00Z");
        // true writes the JSON on one line, without indentation that would add to the download.
        return juce::JSON::toString (juce::var (root), true).toStdString();
    }

    // The one spelling of each address, used both to script the server and to fetch the floor's
    // pages. The ecosystem_id of 3 has to agree with the EcosystemId set in main.
    std::string PageTarget (int page)
    {
        // The first page has its parameters in another order than the later ones, so the two
        // strings cannot be merged into one pattern without changing a scripted target.
        if (page == 1)
            return "/api/products?api_version=9&server_api=2&page=1&ecosystem_id=3";
        return "/api/products?api_version=9&ecosystem_id=3&server_api=2&page=" + std::to_string (page);
    }

    // Sorts its own copy, leaving the caller's order alone. Needs at least one value; for an even
    // count it takes the upper middle one, so 20 values give the eleventh.
    double Median (std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        return values[values.size() / 2];
    }

    // Elapsed time on a steady clock, so waiting for other threads and the server counts as well
    // as computing.
    double TimeMs (const std::function<void()>& work)
    {
        const auto start = Clock::now();
        work();
        return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
    }

    // Once set, full stays set whatever messages follow, so the waiting loop cannot miss it
    // between two looks.
    struct FullCatalogWaiter : juce::ActionListener
    {
        void actionListenerCallback (const juce::String& message) override   { full = full || message == Catalog::FullCatalogMessage; }
        bool full = false;
    };

    // The client's whole path: download, reading, merge, on its own thread and the message thread.
    double ClientDownload (const LoopbackServer& server, int& productsMerged)
    {
        PSInternet client;
        client.SetServiceAddresses (server.BaseAddress(), server.BaseAddress());
        client.SetAccessToken (LoopbackServer::testToken);
        FullCatalogWaiter waiter;
        // Listening starts before the request is made, so the closing message cannot come too
        // early to be heard.
        client.GetCatalog().addActionListener (&waiter);

        const auto ms = TimeMs ([&]
        {
            client.RequestCatalog ({}, {});
            // Runs the message loop in 1 ms slices, because the client needs this thread for part
            // of its work; simply sleeping here would hold that up.
            while (! waiter.full)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        });
        // From here on the clock has stopped: counting and writing the catalogue are not part of
        // the download figure.
        productsMerged = client.GetCatalog().GetNumProducts();
        // The waiter is destroyed before the client, being declared after it, so it is taken off
        // the list first.
        client.GetCatalog().removeActionListener (&waiter);
        client.GetCatalog().Write();
        return ms;
    }

    // The floor: the same pages fetched one after the other and parsed, nothing more.
    double FetchAndParse (const LoopbackServer& server)
    {
        return TimeMs ([&]
        {
            for (int page = 1; page <= numPages; ++page)
            {
                // false makes it a GET request. The header is added before the first read, which
                // is what opens the connection.
                juce::WebInputStream stream (juce::URL (server.BaseAddress() + juce::String (PageTarget (page))), false);
                stream.withExtraHeaders ("Authorization: Bearer " + juce::String (LoopbackServer::testToken) + "\r\n");
                const auto parsed = juce::JSON::parse (stream.readEntireStreamAsString());
                // A failed fetch or parse leaves no "data" array and so a size of 0; it is
                // reported, but the run goes on.
                if (parsed["data"].size() != productsPerPage)
                    std::printf ("page %d did not arrive\n", page);
            }
        });
    }
}

int main()
{
    UseTemporaryHome ("zentha-catalog-bench");
    juce::ScopedJuceInitialiser_GUI juce;
    PSPrefs::AddRef();
    PSPrefs::GetInstance()->SetProductIdentity ("Zentha", "Zentha", "bench", {}, {}, {});
    PSPrefs::GetInstance()->EcosystemId = "3";

    LoopbackServer server;
    // All pages are built before the first run, so making the JSON is in neither figure.
    for (int page = 1; page <= numPages; ++page)
        server.Script (PageTarget (page), { 200, BenchPage (page) });

    std::vector<double> client, floor;
    int merged = 0;
    // Client and floor take turns, so a slow spell of the machine tends to touch both medians.
    for (int run = 0; run < runs; ++run)
    {
        client.push_back (ClientDownload (server, merged));
        floor.push_back (FetchAndParse (server));
    }

    PSInternet reader;
    const juce::File file (reader.GetCatalog().GetCatalogFile (false));
    std::vector<double> startup, treeFloor;
    // 20 rounds instead of 5, each reading the same file both ways.
    for (int run = 0; run < runs * 4; ++run)
    {
        startup.push_back (TimeMs ([&] { reader.GetCatalog().ReadCatalog(); }));
        treeFloor.push_back (TimeMs ([&]
        {
            // The stream reads bytes in place without a copy, so the block has to outlive it.
            // Comparing the child count with merged confirms that the whole tree was parsed.
            juce::MemoryBlock bytes;
            file.loadFileAsData (bytes);
            juce::MemoryInputStream in (bytes, false);
            if (juce::ValueTree::readFromStream (in).getChildWithName ("data").getNumChildren() != merged)
                std::printf ("the tree did not read back\n");
        }));
    }

    std::printf ("products merged: %d, Catalog.db: %lld bytes\n", merged, (long long) file.getSize());
    // The goals are printed for the reader only; the exit code does not depend on the ratios.
    std::printf ("download+read+merge: %.1f ms, fetch+JSON::parse floor: %.1f ms, ratio %.2f (goal <= 1.5)\n",
                 Median (client), Median (floor), Median (client) / Median (floor));
    std::printf ("start-up read of Catalog.db: %.2f ms, bytes+tree floor: %.2f ms, ratio %.2f (goal <= 2)\n",
                 Median (startup), Median (treeFloor), Median (startup) / Median (treeFloor));
    PSPrefs::Release();
    return 0;
}
