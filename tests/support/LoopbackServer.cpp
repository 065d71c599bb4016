/*
 * Each GET or POST runs through one handler on the server's own threads, while the test scripts
 * replies and reads back requests from its thread. The two sides share the scripts and the
 * recorded requests, both guarded by one mutex. The handler records the request, checks its token
 * and copies the matching reply under that mutex, then waits and sends without it.
 */
#include "LoopbackServer.h"
#include <httplib.h>

std::string LoopbackServer::Request::Header (const std::string& name) const
{
    // The map orders its keys case-sensitively, so a scan is needed for "content-type" to find
    // "Content-Type". A missing header gives the same empty string as an empty one.
    for (const auto& [key, value] : headers)
        if (juce::String (key).equalsIgnoreCase (juce::String (name)))
            return value;
    return {};
}

LoopbackServer::LoopbackServer()
    : server (std::make_unique<httplib::Server>())
{
    const auto handle = [this] (const httplib::Request& req, httplib::Response& res)
    {
        Reply reply;
        {
            // The lock ends with this block, before the delay: a slow reply must not hold up other
            // requests or the test's own calls.
            std::lock_guard<std::mutex> sl (lock);
            Request seen { req.method, req.path, req.target, req.body, {}, {} };
            for (const auto& header : req.headers)
                seen.headers.insert (header);
            for (const auto& [field, part] : req.files)
                seen.uploads.push_back ({ field, part.filename, part.content_type, part.content });
            // Recorded before the token check, so requests answered with 401 or 404 are listed
            // too.
            requests.push_back (seen);

            if (req.get_header_value ("Authorization") != std::string ("Bearer ") + testToken)
            {
                res.status = 401;
                res.set_content (R"({"message":"Unauthenticated."})", "application/json");
                return;
            }

            // The exact target wins over the bare path: with "/a" and "/a?page=2" scripted,
            // "/a?page=3" gets the reply for "/a".
            auto scripted = scripts.find (req.target);
            if (scripted == scripts.end())
                scripted = scripts.find (req.path);
            if (scripted == scripts.end())
            {
                res.status = 404;
                res.set_content (R"({"message":"Not Found"})", "application/json");
                return;
            }
            reply = scripted->second;
        }

        // Sleeping in slices of 10 ms lets the destructor cut a long delay short. A delay of 25
        // takes three slices.
        for (int waited = 0; waited < reply.delayMs && ! stopping; waited += 10)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));

        res.status = reply.status;
        if (! reply.location.empty())
            res.set_header ("Location", reply.location);

        // The content providers run after this handler has returned and its reply is gone, so they
        // share ownership of the body.
        auto body = std::make_shared<std::string> (reply.body);
        if (reply.chunked)
        {
            // The chunked provider does not send the type itself.
            if (! res.has_header ("Content-Type"))
                res.set_header ("Content-Type", reply.contentType);
            res.set_chunked_content_provider (reply.contentType, [body] (size_t offset, httplib::DataSink& sink)
            {
                // Several chunks, so that the client really reads a reply of unknown length.
                const auto piece = std::min<size_t> (4096, body->size() - offset);
                // A body of 10000 bytes goes out as 4096, 4096 and 1808; an empty one writes
                // nothing and is done at once.
                if (piece > 0)
                    sink.write (body->data() + offset, piece);
                if (offset + piece >= body->size())
                    sink.done();
                return true;
            });
        }
        else if (reply.closeMidBody)
        {
            // Half the body goes out; refusing the rest on a connection marked to close
            // makes the server hang up.
            res.set_header ("Connection", "close");
            res.set_content_provider (body->size(), reply.contentType, [body] (size_t offset, size_t, httplib::DataSink& sink)
            {
                // For 10 bytes, the first call sends 5 and the next, at offset 5, returns false.
                if (offset == 0)
                    sink.write (body->data(), body->size() / 2);
                return offset == 0;
            });
        }
        else
        {
            res.set_content (*body, reply.contentType);
        }
    };

    server->Get (".*", handle);
    server->Post (".*", handle);
    port = server->bind_to_any_port ("127.0.0.1");
    listener = std::thread ([this] { server->listen_after_bind(); });
    // The server's stop only acts once its loop runs: a stop before that would leave the
    // loop waiting for a connection for ever.
    while (! server->is_running())
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
}

LoopbackServer::~LoopbackServer()
{
    // Set first, so that handlers still waiting out a delay finish soon; the join then keeps the
    // members alive until the listening thread has ended.
    stopping = true;
    server->stop();
    listener.join();
}

juce::String LoopbackServer::BaseAddress() const
{
    return "http://127.0.0.1:" + juce::String (port);
}

// Replaces an earlier reply for the same key; a request that has already copied its reply keeps
// the old one.
void LoopbackServer::Script (const std::string& pathOrTarget, Reply reply)
{
    std::lock_guard<std::mutex> sl (lock);
    scripts[pathOrTarget] = std::move (reply);
}

std::vector<LoopbackServer::Request> LoopbackServer::Requests() const
{
    std::lock_guard<std::mutex> sl (lock);
    return requests;
}

// Filters a copy taken by Requests(), which does the locking; locking here as well would deadlock,
// as the mutex is not recursive. Queries are ignored, so "/a" also finds "/a?page=2".
std::vector<LoopbackServer::Request> LoopbackServer::RequestsTo (const std::string& path) const
{
    std::vector<Request> matching;
    for (auto& request : Requests())
        if (request.path == path)
            matching.push_back (request);
    return matching;
}
