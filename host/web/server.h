// The live cockpit's server: HTTP and WebSocket on its own I/O thread. It
// serves the compiled-in page, the art folder and the files the frame
// thread announced (fonts, sounds), and passes what pages send to the frame
// thread as text, to be parsed and applied between frames there.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/web/messages.h"

namespace host::web {

struct ServerOptions {
    std::string bind = "127.0.0.1";
    uint16_t port = 8018;                  // 0: any free port
    std::string art_dir;                   // <dir>/<module>/<id>.png
    size_t max_pages = 16;                 // WebSocket connections at once
    size_t max_connections = 256;          // every connection at once, pages among them (a browser keeps several a page)
    size_t max_queued = 64;                // messages waiting for a slow page before it is closed
};

// What pages did, in the order it happened.
struct Inbound {
    enum Kind { connected, message, closed } kind;
    uint64_t client;
    std::string text;
};

class Server {
public:
    explicit Server(ServerOptions options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds and starts the I/O thread; false with `error` when the address cannot be had.
    bool start(std::string& error);
    uint16_t port() const;
    void stop();

    // A file messages may name from now on.
    void add_file(const ServedFile& file);
    // Everything pages did since the last call.
    std::vector<Inbound> take();
    void send(uint64_t client, std::shared_ptr<const std::string> message);
    // Sends a page its first message; broadcasts reach it only from then on,
    // so that it never sees a frame's changes before what they change.
    void greet(uint64_t client, std::shared_ptr<const std::string> message);
    void broadcast(std::shared_ptr<const std::string> message);
    // Closes one page's connection, telling it why; the others carry on.
    void close(uint64_t client, const std::string& reason);
    size_t pages() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// ---- the checks, on their own for tests

// The compiled-in page files.
struct EmbeddedFile {
    const char* name;            // "index.html"
    const char* content_type;
    const unsigned char* data;
    size_t size;
};
const EmbeddedFile* find_embedded(std::string_view name);

// What a request target names.
struct Route {
    enum Kind { not_found, embedded, art, announced, socket } kind = not_found;
    const EmbeddedFile* file = nullptr;    // embedded
    std::string path;                      // art: the file under the art folder
};
// `target` is the request's target (a query is ignored); nothing outside the
// page files, <art_dir>/<module>/<digits>.png and the announced files is named.
Route route(std::string_view target, const std::string& art_dir);

bool is_loopback(const std::string& address);
// A request's Host header is one this server answers to: any when it is
// bound beyond loopback, else a loopback name (guards against a foreign
// name resolved to this machine).
bool host_allowed(std::string_view host_header, bool loopback_only);
// A browser's Origin for a WebSocket must be the page's own (the Host the
// request came to); no Origin at all is a program, not a browser page.
bool origin_allowed(std::string_view origin, std::string_view host_header);

}  // namespace host::web
