/*
 * Runs an HTTP and WebSocket server on one I/O thread and exchanges data with the threads that
 * call it. An accepted socket becomes an HttpSession, which answers requests in turn until one
 * upgrades; the stream then moves into a Page. What pages do is queued under a mutex until take()
 * collects it. In the other direction, send, greet, broadcast and close post jobs to the I/O
 * context, so page queues and flags need no lock. The check functions at the top hold no state and
 * decide which hosts, origins and paths are answered.
 */
#include "host/web/server.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <cctype>
#include <chrono>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

namespace host::web {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

constexpr auto http_timeout = std::chrono::seconds(30);
constexpr size_t max_header_bytes = 8192;
constexpr size_t max_served_file_bytes = size_t{64} << 20;
constexpr size_t max_close_reason = 120;   // a WebSocket close reason holds at most 123 bytes

// Loads a whole file, refusing one over 64 MiB before memory is set aside for it. A short read
// also returns false, and `out` may then already have been resized, so its content counts only on
// true.
bool read_file(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<size_t>(size) > max_served_file_bytes) return false;
    in.seekg(0);
    out.resize(static_cast<size_t>(size));
    in.read(out.data(), size);
    return static_cast<bool>(in);
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// ---- checks

Route route(std::string_view target, const std::string& art_dir) {
    Route r;
    target = target.substr(0, target.find('?'));
    if (target == "/ws") {
        r.kind = Route::socket;
        return r;
    }
    if (target == "/" || target == "/panel" || target == "/inspect" || target.rfind("/window/", 0) == 0) {
        r.kind = Route::embedded;
        r.file = find_embedded("index.html");
        return r;
    }
    if (target.size() > 1 && target.find('/', 1) == std::string_view::npos) {
        // An unknown name leaves the kind at not_found, and the caller gets a null file with it.
        if ((r.file = find_embedded(target.substr(1)))) r.kind = Route::embedded;
        return r;
    }
    constexpr std::string_view art = "/art/";
    if (target.rfind(art, 0) != 0 || art_dir.empty()) return r;
    // <module>/<digits>.png, with module names of letters, digits, '_' and '-' only: no way out of the folder.
    const std::string_view rest = target.substr(art.size());
    // For "/art/abc/12.png", rest is "abc/12.png", the module "abc" and the file "12.png". The
    // target is not percent-decoded, so a '%' fails the character tests. A further slash lands in
    // the file part, where the digit test refuses it.
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos || slash == 0 || slash > 64) return r;
    const std::string_view module = rest.substr(0, slash), file = rest.substr(slash + 1);
    for (char c : module)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return r;
    constexpr std::string_view png = ".png";
    // Between 1 and 10 digits must stand before the extension; ".png" alone is refused.
    if (file.size() <= png.size() || file.size() > png.size() + 10 || file.substr(file.size() - png.size()) != png)
        return r;
    for (char c : file.substr(0, file.size() - png.size()))
        if (!std::isdigit(static_cast<unsigned char>(c))) return r;
    r.kind = Route::art;
    r.path = art_dir + "/" + std::string(module) + "/" + std::string(file);
    return r;
}

bool is_loopback(const std::string& address) {
    boost::system::error_code ec;
    const asio::ip::address a = asio::ip::make_address(address, ec);
    return !ec && a.is_loopback();
}

bool host_allowed(std::string_view host_header, bool loopback_only) {
    if (!loopback_only) return true;
    std::string name = lower(host_header);
    if (!name.empty() && name[0] == '[') {
        const size_t close = name.find(']');
        if (close == std::string::npos) return false;
        name = name.substr(1, close - 1);
    } else if (const size_t colon = name.rfind(':'); colon != std::string::npos) {
        name = name.substr(0, colon);
    }
    return name == "localhost" || is_loopback(name);
}

bool origin_allowed(std::string_view origin, std::string_view host_header) {
    if (origin.empty()) return true;
    return lower(origin) == "http://" + lower(host_header);
}

// ---- the server

struct Server::Impl {
    ServerOptions options;
    bool loopback_only = true;
    std::atomic<size_t> connections{0};
    std::atomic<size_t> page_count{0};
    uint64_t next_client = 1;

    std::mutex inbound_mutex;
    std::vector<Inbound> inbound;
    std::mutex files_mutex;
    std::map<std::string, ServedFile> files;   // by URL

    struct Page;
    // Weak pointers, because a page is kept alive by the handlers of its pending operations; this
    // map is for finding it by id and must not prolong its life.
    std::map<uint64_t, std::weak_ptr<Page>> pages;   // I/O thread only
    // Last, so that they go first: the connections the context still holds
    // count themselves out of the fields above as it drops them.
    asio::io_context ioc{1};
    tcp::acceptor acceptor{ioc};
    std::thread thread;

    void push(Inbound in) {
        std::lock_guard lock(inbound_mutex);
        inbound.push_back(std::move(in));
    }

    void accept();
};

namespace {

// Counts a connection for as long as it lives.
struct Counted {
    // Holds a reference, so the counter must outlive this object.
    std::atomic<size_t>& count;
    explicit Counted(std::atomic<size_t>& c) : count(c) { ++count; }
    ~Counted() { --count; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
};

}  // namespace

// One WebSocket connection. Each pending operation captures a shared pointer to the page, so it is
// destroyed once its last handler is gone. It counts both as a connection and as a page from
// construction, before the handshake is finished.
struct Server::Impl::Page : std::enable_shared_from_this<Page> {
    Impl& server;
    Counted counted;
    Counted as_page;
    websocket::stream<beast::tcp_stream> ws;
    beast::flat_buffer buffer;
    std::deque<std::shared_ptr<const std::string>> queue;
    uint64_t id;
    bool open = false;
    bool closing = false;
    bool greeted = false;   // its first message is on its way: broadcasts reach it

    Page(Impl& s, beast::tcp_stream&& stream, uint64_t client)
        : server(s), counted(s.connections), as_page(s.page_count), ws(std::move(stream)), id(client) {}

    void run(http::request<http::empty_body> request) {
        // The deadline left over from the HTTP request must be lifted, or it would cut the
        // WebSocket off; the WebSocket stream's own timeouts take over on the next line.
        beast::get_lowest_layer(ws).expires_never();
        ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
        ws.read_message_max(max_client_message_bytes);
        ws.async_accept(request, [self = shared_from_this()](beast::error_code ec) {
            // A failed handshake drops the page without a connected event, and so without a closed
            // one either.
            if (ec) return;
            self->open = true;
            self->server.pages[self->id] = self;
            // Queued before the first read starts, so the connected event precedes every message
            // of this client.
            self->server.push({Inbound::connected, self->id, {}});
            self->read();
        });
    }

    void read() {
        ws.async_read(buffer, [self = shared_from_this()](beast::error_code ec, size_t) {
            // A message past the limit fails the read; the stream itself closes with "too big".
            if (ec) {
                self->gone();
                return;
            }
            // Once a close has begun, reading goes on but what arrives is thrown away.
            if (!self->closing) {
                self->server.push({Inbound::message, self->id, beast::buffers_to_string(self->buffer.data())});
            }
            // The buffer must be emptied after the text is copied out, or the next message would
            // be appended to this one.
            self->buffer.consume(self->buffer.size());
            self->read();
        });
    }

    void gone() {
        // Reached both from a failed read and from a finished close; the flag lets the first of
        // them report, so each page yields a single closed event.
        if (!open) return;
        open = false;
        server.pages.erase(id);
        server.push({Inbound::closed, id, {}});
    }

    void send(std::shared_ptr<const std::string> message) {
        if (!open || closing) return;
        // The message being written stays in the queue and counts. With a limit of 64, one can be
        // in flight and 63 waiting; the next one closes the page instead of being queued.
        if (queue.size() >= server.options.max_queued) {
            close("too slow: messages are waiting");
            return;
        }
        queue.push_back(std::move(message));
        // A size of 1 means no write is under way, so one is started. Otherwise the running
        // write's handler goes on with the queue; the stream allows one write at a time.
        if (queue.size() == 1) write();
    }

    void write() {
        ws.text(true);
        // The write refers to the string without copying it, so the front entry is popped in the
        // handler and not before.
        ws.async_write(asio::buffer(*queue.front()), [self = shared_from_this()](beast::error_code ec, size_t) {
            if (ec) {
                self->queue.clear();
                return;
            }
            self->queue.pop_front();
            if (!self->queue.empty() && !self->closing) self->write();
        });
    }

    void close(const std::string& reason) {
        if (closing || !open) return;
        // Set before the close starts, so that later sends are dropped and queued messages are not
        // begun.
        closing = true;
        websocket::close_reason why(websocket::close_code::policy_error, reason.substr(0, max_close_reason));
        ws.async_close(why, [self = shared_from_this()](beast::error_code) { self->gone(); });
    }
};

namespace {

// One HTTP connection, looping read, answer, reply for as long as the client keeps it alive. It
// too lives through its handlers: when one returns without starting another operation, the session
// ends and the socket closes.
struct HttpSession : std::enable_shared_from_this<HttpSession> {
    Server::Impl& server;
    std::optional<Counted> counted;
    beast::tcp_stream stream;
    beast::flat_buffer buffer;
    std::optional<http::request_parser<http::empty_body>> parser;
    http::response<http::string_body> response;

    HttpSession(Server::Impl& s, tcp::socket&& socket) : server(s), stream(std::move(socket)) {
        counted.emplace(s.connections);
    }

    void read() {
        // A parser serves a single message, so each request gets a new one. The deadline is
        // renewed here as well, which ends a kept-alive connection that stays idle for 30 seconds.
        parser.emplace();
        parser->header_limit(max_header_bytes);
        parser->body_limit(0);
        stream.expires_after(http_timeout);
        http::async_read(stream, buffer, *parser, [self = shared_from_this()](beast::error_code ec, size_t) {
            if (ec) return;
            self->answer(self->parser->release());
        });
    }

    void reply(const http::request<http::empty_body>& req, http::status status, std::string body,
               const std::string& type) {
        // The response is a member because the asynchronous write refers to it until its handler
        // runs. Assigning an empty one clears the headers of the previous reply.
        response = {};
        response.version(req.version());
        response.result(status);
        response.set(http::field::server, "panelhost");
        response.set(http::field::content_type, type);
        response.set(http::field::cache_control, "no-cache");
        response.set("X-Content-Type-Options", "nosniff");
        response.keep_alive(req.keep_alive());
        const bool head = req.method() == http::verb::head;
        response.body() = std::move(body);
        // Sets Content-Length from the body, so it must come before the body is cleared for a HEAD
        // request.
        response.prepare_payload();
        if (head) response.body().clear();   // the length stays that of the file
        http::async_write(stream, response, [self = shared_from_this()](beast::error_code ec, size_t) {
            if (ec || !self->response.keep_alive()) {
                beast::error_code ignored;
                self->stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
                return;
            }
            self->read();
        });
    }

    void answer(http::request<http::empty_body> req) {
        const auto plain = "text/plain; charset=utf-8";
        // Comes before everything else, so that upgrades and file requests are both covered by it.
        if (!host_allowed(std::string(req[http::field::host]), server.loopback_only))
            return reply(req, http::status::forbidden, "unknown host name\n", plain);
        const std::string target(req.target());
        if (websocket::is_upgrade(req)) {
            if (route(target, server.options.art_dir).kind != Route::socket)
                return reply(req, http::status::not_found, "not found\n", plain);
            if (!origin_allowed(std::string(req[http::field::origin]), std::string(req[http::field::host])))
                return reply(req, http::status::forbidden, "foreign origin\n", plain);
            if (server.page_count >= server.options.max_pages)
                return reply(req, http::status::service_unavailable, "too many pages connected\n", plain);
            // The stream moves into the page, so this session must not read or reply after this
            // point. The page is counted before the session's count is released, so the total
            // never dips in between.
            auto page = std::make_shared<Server::Impl::Page>(server, std::move(stream), server.next_client++);
            counted.reset();   // the page counts itself from here
            page->run(std::move(req));
            return;
        }
        if (req.method() != http::verb::get && req.method() != http::verb::head)
            return reply(req, http::status::method_not_allowed, "only GET\n", plain);
        std::optional<ServedFile> announced;
        {
            std::lock_guard lock(server.files_mutex);
            // The entry is copied under the lock so that the slow file read happens outside it.
            // Announced files are looked up before route(), so they win over a page file with the
            // same URL.
            if (auto it = server.files.find(target.substr(0, target.find('?'))); it != server.files.end())
                announced = it->second;
        }
        std::string body;
        if (announced) {
            if (!read_file(announced->path, body)) return reply(req, http::status::not_found, "cannot read\n", plain);
            return reply(req, http::status::ok, std::move(body), announced->content_type);
        }
        const Route r = route(target, server.options.art_dir);
        if (r.kind == Route::embedded && r.file)
            return reply(req, http::status::ok, std::string(reinterpret_cast<const char*>(r.file->data), r.file->size),
                         r.file->content_type);
        // An art file that cannot be read falls through to the same reply as an unknown path.
        if (r.kind == Route::art && read_file(r.path, body)) return reply(req, http::status::ok, std::move(body), "image/png");
        return reply(req, http::status::not_found, "not found\n", plain);
    }
};

}  // namespace

void Server::Impl::accept() {
    acceptor.async_accept(ioc, [this](beast::error_code ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted) return;
        if (!ec) {
            // Over the limit the socket is closed with no HTTP reply. Accepting goes on, so new
            // clients get in once others leave.
            if (connections >= options.max_connections) {
                beast::error_code ignored;
                socket.close(ignored);
            } else {
                // Frames are small and must go at once, not wait to be joined by the next.
                beast::error_code ignored;
                socket.set_option(tcp::no_delay(true), ignored);
                std::make_shared<HttpSession>(*this, std::move(socket))->read();
            }
        }
        accept();
    });
}

Server::Server(ServerOptions options) : impl_(std::make_unique<Impl>()) { impl_->options = std::move(options); }

// The thread must be joined before Impl is destroyed, since destroying a joinable std::thread ends
// the program.
Server::~Server() { stop(); }

bool Server::start(std::string& error) {
    Impl& s = *impl_;
    boost::system::error_code ec;
    const asio::ip::address address = asio::ip::make_address(s.options.bind, ec);
    if (ec) {
        error = "not an IP address: " + s.options.bind;
        return false;
    }
    s.loopback_only = address.is_loopback();
    const tcp::endpoint endpoint(address, s.options.port);
    s.acceptor.open(endpoint.protocol(), ec);
    // Each step runs only if those before it succeeded, so `ec` keeps the first failure for the
    // error text. Address reuse lets a restarted server bind while old connections on the port are
    // still timing out.
    if (!ec) s.acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) s.acceptor.bind(endpoint, ec);
    if (!ec) s.acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        error = "cannot listen on " + s.options.bind + ":" + std::to_string(s.options.port) + ": " + ec.message();
        return false;
    }
    // The first accept must be pending before the thread starts, because run() returns at once
    // when the context has no work.
    s.accept();
    s.thread = std::thread([&s] { s.ioc.run(); });
    return true;
}

uint16_t Server::port() const {
    boost::system::error_code ec;
    // Asks the socket and not the options, so with port 0 it gives the port the system chose. It
    // returns 0 when there is no open socket.
    const tcp::endpoint e = impl_->acceptor.local_endpoint(ec);
    return ec ? 0 : e.port();
}

void Server::stop() {
    // Nothing to do when the thread never started or was already joined, which makes a second call
    // harmless.
    if (!impl_->thread.joinable()) return;
    // Pending operations are abandoned, not completed: pages get no close message and no closed
    // events are queued. Their handlers are destroyed later, with the context.
    impl_->ioc.stop();
    impl_->thread.join();
}

void Server::add_file(const ServedFile& file) {
    std::lock_guard lock(impl_->files_mutex);
    // Announcing a URL again replaces its earlier entry.
    impl_->files[file.url] = file;
}

std::vector<Inbound> Server::take() {
    std::lock_guard lock(impl_->inbound_mutex);
    std::vector<Inbound> out;
    // Swapping takes the whole batch and leaves an empty list, so the lock is held briefly.
    out.swap(impl_->inbound);
    return out;
}

void Server::send(uint64_t client, std::shared_ptr<const std::string> message) {
    asio::post(impl_->ioc, [s = impl_.get(), client, message = std::move(message)] {
        // The page may have gone between the call and this job; the message is then dropped
        // silently.
        if (auto it = s->pages.find(client); it != s->pages.end())
            if (auto page = it->second.lock()) page->send(message);
    });
}

void Server::greet(uint64_t client, std::shared_ptr<const std::string> message) {
    asio::post(impl_->ioc, [s = impl_.get(), client, message = std::move(message)] {
        if (auto it = s->pages.find(client); it != s->pages.end())
            if (auto page = it->second.lock()) {
                // Marked in the same job that sends the first message, so no broadcast can run
                // between the two.
                page->greeted = true;
                page->send(message);
            }
    });
}

void Server::broadcast(std::shared_ptr<const std::string> message) {
    asio::post(impl_->ioc, [s = impl_.get(), message = std::move(message)] {
        // A send may close a slow page, but the erase from this map happens in a later handler, so
        // the loop's iterator stays valid. All pages share one string.
        for (auto& [id, weak] : s->pages)
            if (auto page = weak.lock(); page && page->greeted) page->send(message);
    });
}

void Server::close(uint64_t client, const std::string& reason) {
    // The reason is captured by value because the job runs after the caller's string may be gone.
    asio::post(impl_->ioc, [s = impl_.get(), client, reason] {
        if (auto it = s->pages.find(client); it != s->pages.end())
            if (auto page = it->second.lock()) page->close(reason);
    });
}

// Includes pages still in their handshake and closed ones whose last handler has not finished.
size_t Server::pages() const { return impl_->page_count; }

}  // namespace host::web
