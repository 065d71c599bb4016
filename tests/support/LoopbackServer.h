// A real HTTP server on 127.0.0.1 with a port of its own, run inside the test process,
// standing in for the maker's web service. It records every request, answers 401 to a
// request without the test token, and answers each path as the test scripts it: a
// status and body, a delay, a redirect, a wrong content type, a chunked reply without a
// length, or a connection closed in the middle of the body. Unscripted paths answer 404.
#pragma once

#include <juce_core/juce_core.h>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib { class Server; }

class LoopbackServer
{
public:
    static constexpr const char* testToken = "test-token-7f3a";

    struct Reply
    {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
        int delayMs = 0;
        std::string location {};        // sent as "Location" (a redirect)
        bool chunked = false;           // no Content-Length
        bool closeMidBody = false;      // announces the whole body, sends half, hangs up
    };

    // One file part of a multipart form post.
    struct Upload
    {
        std::string field, fileName, contentType, content;
    };

    struct Request
    {
        std::string method, path, target, body;   // target: path and query as sent
        std::multimap<std::string, std::string> headers;
        std::vector<Upload> uploads;

        std::string Header (const std::string& name) const;
    };

    LoopbackServer();
    ~LoopbackServer();

    int Port() const   { return port; }
    // "http://127.0.0.1:<port>"
    juce::String BaseAddress() const;

    // A reply for a path (without query), or for one exact path and query.
    void Script (const std::string& pathOrTarget, Reply reply);
    std::vector<Request> Requests() const;
    // Requests whose path is this one.
    std::vector<Request> RequestsTo (const std::string& path) const;

private:
    std::unique_ptr<httplib::Server> server;
    std::thread listener;
    int port = 0;
    std::atomic<bool> stopping { false };

    mutable std::mutex lock;
    std::map<std::string, Reply> scripts;
    std::vector<Request> requests;
};
