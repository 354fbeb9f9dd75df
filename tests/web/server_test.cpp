// The live cockpit's server and frame thread, with pages played by
// WebSocket and HTTP clients on the loopback: what each page is sent, and
// that a bad message, a foreign origin or a path out of the art folder is
// refused without harming the others.
#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "host/render/art_files.h"
#include "host/runtime/host.h"
#include "host/web/live.h"
#include "host/web/server.h"

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = boost::asio::ip::tcp;
using nlohmann::json;

// ---- the checks on their own

struct RouteCase {
    const char* name;
    const char* target;
    host::web::Route::Kind kind;
};

class Routes : public ::testing::TestWithParam<RouteCase> {};

TEST_P(Routes, NameOnlyThePageTheArtAndTheSocket) {
    const host::web::Route r = host::web::route(GetParam().target, "/art");
    EXPECT_EQ(r.kind, GetParam().kind);
}

// Art is found only as /art, one folder, a number and .png. Dots in the folder or the name,
// escaped dots, a second folder level or another extension give not_found instead of being tidied
// into a valid path. A query does not stop the script from being found. /window/4 passes whatever
// windows the panel has, because route() is given only the target and the art folder.
const RouteCase route_cases[] = {
    {"index", "/", host::web::Route::embedded},
    {"panel", "/panel", host::web::Route::embedded},
    {"window", "/window/4", host::web::Route::embedded},
    {"script", "/cockpit.js", host::web::Route::embedded},
    {"script_with_query", "/cockpit.js?v=2", host::web::Route::embedded},
    {"socket", "/ws", host::web::Route::socket},
    {"art", "/art/Vexal/123.png", host::web::Route::art},
    {"art_up_a_folder", "/art/../etc/1.png", host::web::Route::not_found},
    {"art_dots_in_name", "/art/Vexal/..png", host::web::Route::not_found},
    {"art_escaped_dots", "/art/%2e%2e/1.png", host::web::Route::not_found},
    {"art_not_a_number", "/art/Vexal/passwd.png", host::web::Route::not_found},
    {"art_deeper", "/art/Vexal/1/2.png", host::web::Route::not_found},
    {"art_other_kind", "/art/Vexal/1.wav", host::web::Route::not_found},
    {"unknown_file", "/etc/passwd", host::web::Route::not_found},
    {"unknown_embedded", "/secret.txt", host::web::Route::not_found},
};

INSTANTIATE_TEST_SUITE_P(Server, Routes, ::testing::ValuesIn(route_cases),
                         [](const ::testing::TestParamInfo<RouteCase>& i) { return std::string(i.param.name); });

TEST(Server, ArtIsLookedForInItsFolder) {
    // The /art prefix is replaced by the folder passed in, so /a gives /a/Vexal/12.png.
    EXPECT_EQ(host::web::route("/art/Vexal/12.png", "/a").path, "/a/Vexal/12.png");
}

// The second argument, when true, limits the Host header to loopback names, and an empty header is
// refused too. When false, other names such as cockpit.lan pass.
TEST(Server, HostNamesOnTheLoopback) {
    EXPECT_TRUE(host::web::host_allowed("127.0.0.1:8018", true));
    EXPECT_TRUE(host::web::host_allowed("localhost:8018", true));
    EXPECT_TRUE(host::web::host_allowed("[::1]:8018", true));
    EXPECT_FALSE(host::web::host_allowed("attacker.example:8018", true));
    EXPECT_FALSE(host::web::host_allowed("", true));
    EXPECT_TRUE(host::web::host_allowed("cockpit.lan:8018", false));
}

// Host and port must both match, so an origin on port 9999 is refused by a server on 8018. An
// empty origin passes: browsers send one with a WebSocket handshake, while other clients may not.
TEST(Server, OriginMustBeThePagesOwn) {
    EXPECT_TRUE(host::web::origin_allowed("http://127.0.0.1:8018", "127.0.0.1:8018"));
    EXPECT_TRUE(host::web::origin_allowed("", "127.0.0.1:8018"));
    EXPECT_FALSE(host::web::origin_allowed("http://attacker.example", "127.0.0.1:8018"));
    EXPECT_FALSE(host::web::origin_allowed("http://127.0.0.1:9999", "127.0.0.1:8018"));
}

// ---- a live server with pages

// A host with two windows and a test gauge on the first, served live on a
// free loopback port; the frame thread runs in the background.
class LiveServer : public ::testing::Test {
protected:
    // The order matters: the server starts first so that it has a port, and the panel is set up
    // and drawn once on this thread before the frame thread exists. From then on only the frame
    // thread uses host, without a lock; tests reach it through sockets.
    explicit LiveServer(bool allow_poke = false, const char* module_path = FIXTURE_GAUGES_PATH,
                        const char* module = "fixture_gauges", const char* gauge_name = "elements")
        : server(options()) {
        host.add_window("MAIN", 200, 100, true);
        host.add_window("SECOND", 100, 100, false);
        host.load_module(module_path);
        gauge = host.place(module, gauge_name, 0);
        std::string error;
        // gtest's fatal assertions cannot be used in a constructor, so a failed start is recorded
        // and construction goes on.
        if (!server.start(error)) ADD_FAILURE() << error;
        host.start();
        host.run_frame();   // the panel has drawn once before any page connects, as in a running cockpit
        host::web::LiveOptions live_options;
        live_options.allow_poke = allow_poke;
        // live_options is captured by copy because it is a local of the constructor, which returns
        // while the thread still runs.
        frames = std::thread([this, live_options] {
            host::web::Live live(host, server, live_options, true);
            while (!stop) {
                live.between_frames();
                host.run_frame();
                live.after_frame();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            closed_for_errors = live.stats().closed_for_errors;
        });
    }
    // Live is built on the server, so the frame thread is joined before the server stops.
    // std::thread needs the join as well, since it ends the program if destroyed while still
    // joinable.
    ~LiveServer() override {
        stop = true;
        frames.join();
        server.stop();
    }

    // Static because it runs in the initializer list, before the fixture is complete. Port 0 asks
    // for a free port, and three pages is the cap PagesPastTheCapAreRefused relies on.
    static host::web::ServerOptions options() {
        host::web::ServerOptions o;
        o.port = 0;
        o.max_pages = 3;
        o.art_dir = PANEL_SOURCE_DIR "/assets/art";
        return o;
    }

    std::string address() const { return "127.0.0.1:" + std::to_string(server.port()); }

    // A page's connection; `origin` empty sends none.
    std::unique_ptr<websocket::stream<beast::tcp_stream>> connect(const std::string& origin = "") {
        auto ws = std::make_unique<websocket::stream<beast::tcp_stream>>(io);
        beast::get_lowest_layer(*ws).connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), server.port()));
        beast::get_lowest_layer(*ws).expires_after(std::chrono::seconds(10));
        ws->set_option(websocket::stream_base::decorator([origin](websocket::request_type& req) {
            if (!origin.empty()) req.set(http::field::origin, origin);
        }));
        // Throws when the server answers with anything but an upgrade, which is how the refusal
        // tests see a refused page.
        ws->handshake(address(), "/ws");
        return ws;
    }

    // Blocks for one whole message and throws if the connection has closed. Messages come in
    // order, so the first call on a new connection returns the hello.
    static json next(websocket::stream<beast::tcp_stream>& ws) {
        beast::flat_buffer b;
        ws.read(b);
        return json::parse(beast::buffers_to_string(b.data()));
    }

    // The first frame message after `ws`'s hello whose gauges or windows satisfy `pred`.
    template <typename Pred>
    static json frame_where(websocket::stream<beast::tcp_stream>& ws, Pred pred) {
        // Messages that do not match are consumed and lost. The count keeps a steady flow of
        // frames from running the loop forever; the null returned then is what callers test for.
        for (int i = 0; i < 2000; ++i) {
            json m = next(ws);
            if (m["kind"] == "frame" && pred(m)) return m;
        }
        return {};
    }

    http::response<http::string_body> get(const std::string& target, const std::string& host_header = "") {
        beast::tcp_stream s(io);
        s.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), server.port()));
        s.expires_after(std::chrono::seconds(10));
        // The target goes out exactly as written. A browser would fold /art/../ away first, so a
        // raw client is needed to bring such a path to the server. 11 means HTTP/1.1.
        http::request<http::empty_body> req(http::verb::get, target, 11);
        req.set(http::field::host, host_header.empty() ? address() : host_header);
        http::write(s, req);
        beast::flat_buffer b;
        http::response<http::string_body> res;
        http::read(s, b, res);
        return res;
    }

    boost::asio::io_context io;
    host::Host host{host::read_art_sizes};
    host::web::Server server;
    size_t gauge = 0;
    std::atomic<bool> stop{false};
    std::atomic<uint64_t> closed_for_errors{0};
    std::thread frames;
};

TEST_F(LiveServer, FirstMessageDescribesThePanel) {
    auto ws = connect();
    const json hello = next(*ws);
    EXPECT_EQ(hello["kind"], "hello");
    EXPECT_EQ(hello["version"], host::web::protocol_version);
    ASSERT_EQ(hello["windows"].size(), 2u);
    EXPECT_EQ(hello["windows"][0]["ident"], "MAIN");
    EXPECT_EQ(hello["windows"][1]["open"], false);
    ASSERT_EQ(hello["gauges"].size(), 1u);
    EXPECT_EQ(hello["gauges"][0]["module"], "fixture_gauges");
    EXPECT_EQ(hello["gauges"][0]["name"], "elements");
    EXPECT_FALSE(hello["gauges"][0]["draw"].empty());
}

TEST_F(LiveServer, WindowToggleReachesEveryPage) {
    auto a = connect(), b = connect();
    // Reading both hellos first makes sure both pages are known before the window changes; a page
    // joining later could get the open window in its hello and see no frame about it.
    next(*a);
    next(*b);
    // The std::string matters: a buffer over the bare literal would also send its terminating zero
    // byte. The temporary lives until write() has returned.
    a->write(boost::asio::buffer(std::string(R"({"kind":"window","window":1,"open":true})")));
    const auto opened = [](const json& m) { return m.contains("windows") && m["windows"][0] == json::array({1, true}); };
    EXPECT_FALSE(frame_where(*a, opened).is_null());
    EXPECT_FALSE(frame_where(*b, opened).is_null());
}

struct BadMessage {
    const char* name;
    const char* text;
    const char* reason;
};

// LiveServer already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would add a second Test base.
class LiveServerBadMessage : public LiveServer, public ::testing::WithParamInterface<BadMessage> {};

TEST_P(LiveServerBadMessage, ClosesThatPageOnlyWithTheReason) {
    auto bad = connect(), good = connect();
    next(*bad);
    next(*good);
    bad->write(boost::asio::buffer(std::string(GetParam().text)));
    beast::flat_buffer buffer;
    beast::error_code ec;
    // Frames already on their way arrive before the close, so they are read and dropped until an
    // error ends the loop.
    for (int i = 0; i < 2000 && !ec; ++i) {
        bad->read(buffer, ec);
        buffer.consume(buffer.size());
    }
    // This error means that a close frame came, not just a dropped connection, so the reason and
    // code below are the server's own.
    EXPECT_EQ(ec, websocket::error::closed);
    EXPECT_EQ(bad->reason().reason, GetParam().reason);
    EXPECT_EQ(bad->reason().code, websocket::close_code::policy_error);
    // The other page still gets frames and may still act.
    good->write(boost::asio::buffer(std::string(R"({"kind":"window","window":1,"open":true})")));
    EXPECT_FALSE(frame_where(*good, [](const json& m) { return m.contains("windows"); }).is_null());
}

// The reasons travel in a close frame, which has room for 123 bytes of text, so a longer one could
// not arrive whole. The poke is refused because this fixture leaves allow_poke false.
const BadMessage bad_messages[] = {
    {"bad_json", "{\"kind\":", "bad JSON"},
    {"unknown_kind", R"({"kind":"reboot"})", "unknown kind"},
    {"unknown_gauge", R"({"kind":"press","gauge":7,"x":0,"y":0})", "unknown gauge"},
    {"point_outside", R"({"kind":"press","gauge":0,"x":100000,"y":0})", "point outside the gauge"},
    {"poke_not_allowed", R"({"kind":"poke","variable":"AIRSPEED_INDICATED","value":1})",
     "variable writes are not allowed (start with --allow-poke)"},
};

INSTANTIATE_TEST_SUITE_P(Server, LiveServerBadMessage, ::testing::ValuesIn(bad_messages),
                         [](const ::testing::TestParamInfo<BadMessage>& i) { return std::string(i.param.name); });

TEST_F(LiveServer, MessagePastTheLimitClosesThePage) {
    auto ws = connect();
    next(*ws);
    // One byte over the limit. The check is just that the connection ends, with no look at the
    // close code or reason.
    ws->write(boost::asio::buffer(std::string(host::web::max_client_message_bytes + 1, ' ')));
    beast::flat_buffer buffer;
    beast::error_code ec;
    for (int i = 0; i < 2000 && !ec; ++i) ws->read(buffer, ec);
    EXPECT_TRUE(ec);
}

TEST_F(LiveServer, ForeignOriginIsRefused) {
    EXPECT_THROW(connect("http://attacker.example"), beast::system_error);
    EXPECT_NO_THROW(connect("http://" + address()));
}

TEST_F(LiveServer, PagesPastTheCapAreRefused) {
    auto a = connect(), b = connect(), c = connect();
    // A hello on each shows that all three places are taken before the fourth page tries.
    next(*a);
    next(*b);
    next(*c);
    EXPECT_THROW(connect(), beast::system_error);
}

// Started with --allow-poke.
class PokeServer : public LiveServer {
protected:
    PokeServer() : LiveServer(true) {}
};

TEST_F(PokeServer, PokeSetsTheVariableAndTheInspectorSeesIt) {
    auto ws = connect();
    next(*ws);
    // Both messages go over one connection, so the poke arrives before the request that should
    // show it.
    ws->write(boost::asio::buffer(std::string(R"({"kind":"poke","variable":"AIRSPEED_INDICATED","value":123.5})")));
    ws->write(boost::asio::buffer(std::string(R"({"kind":"variables"})")));
    json reply;
    for (int i = 0; i < 2000 && reply.is_null(); ++i)
        if (json m = next(*ws); m["kind"] == "variables") reply = m;
    ASSERT_FALSE(reply.is_null());
    bool seen = false;
    for (const json& v : reply["variables"])
        if (v[0] == "AIRSPEED_INDICATED") seen = v[1] == 123.5;
    EXPECT_TRUE(seen);
}

struct BadPoke {
    const char* name;
    const char* text;
    const char* reason;
};

class PokeServerBadPoke : public PokeServer, public ::testing::WithParamInterface<BadPoke> {};

TEST_P(PokeServerBadPoke, ClosesThePage) {
    auto ws = connect();
    next(*ws);
    ws->write(boost::asio::buffer(std::string(GetParam().text)));
    beast::flat_buffer buffer;
    beast::error_code ec;
    for (int i = 0; i < 2000 && !ec; ++i) {
        ws->read(buffer, ec);
        buffer.consume(buffer.size());
    }
    EXPECT_EQ(ec, websocket::error::closed);
    EXPECT_EQ(ws->reason().reason, GetParam().reason);
}

// The range runs from the smallest signed to the largest unsigned 32-bit number, -2^31 to 2^32-1.
// 1e300 is finite, so it is refused for its size, while 0.5 lies inside the range but is not
// whole.
const BadPoke bad_pokes[] = {
    {"unknown_variable", R"({"kind":"poke","variable":"WARP_DRIVE","value":1})", "unknown variable"},
    {"integer_with_a_fraction", R"({"kind":"poke","variable":"NAV1_FREQUENCY","value":0.5})",
     "the variable takes a whole number from -2147483648 to 4294967295"},
    {"integer_too_large", R"({"kind":"poke","variable":"NAV1_FREQUENCY","value":1e300})",
     "the variable takes a whole number from -2147483648 to 4294967295"},
};

INSTANTIATE_TEST_SUITE_P(Server, PokeServerBadPoke, ::testing::ValuesIn(bad_pokes),
                         [](const ::testing::TestParamInfo<BadPoke>& i) { return std::string(i.param.name); });

// The APU module's audio buffers reach the pages as the files whose samples
// they hold, with ids apart from the sound library's.
class LiveApuServer : public LiveServer {
protected:
    LiveApuServer() : LiveServer(false, APU_GAUGE_PATH, "quorin_apu", "Quorin Jet Auxiliary Power Unit") {}
};

TEST_F(LiveApuServer, ASelectorClickIsHeardFromItsFile) {
    auto ws = connect();
    next(*ws);
    // The point must land on the selector, so it is tied to the gauge's layout; the release ends
    // the click.
    ws->write(boost::asio::buffer(std::string(R"({"kind":"press","gauge":0,"x":220,"y":40})")));
    ws->write(boost::asio::buffer(std::string(R"({"kind":"release"})")));
    const json m = frame_where(*ws, [](const json& f) { return f.contains("sounds"); });
    // A null result from frame_where has no keys, so this also catches a wait that found nothing.
    ASSERT_TRUE(m.contains("sounds")) << "no sound reached the page";
    const json& s = m["sounds"][0];
    EXPECT_EQ(s["event"], "start");
    // Ids for the module's buffers start at 0x80000000, which is 2147483648, so a smaller one
    // fails here.
    EXPECT_GE(s["id"].get<uint64_t>(), 0x80000000u);
    EXPECT_EQ(s["loop"], false);
    const auto wav = get(s["url"].get<std::string>());
    EXPECT_EQ(wav.result(), http::status::ok);
    EXPECT_EQ(wav.body().substr(0, 4), "RIFF");
}

TEST_F(LiveServer, ServesThePageAndTheArtAndNothingElse) {
    EXPECT_EQ(get("/").result(), http::status::ok);
    EXPECT_NE(get("/").body().find("cockpit.js"), std::string::npos);
    EXPECT_EQ(get("/cockpit.js")[http::field::content_type], "text/javascript; charset=utf-8");
    const auto art = get("/art/Vexal/12288.png");
    EXPECT_EQ(art.result(), http::status::ok);
    // A PNG file starts with one non-text byte, then the letters PNG, hence the offset of 1.
    EXPECT_EQ(art.body().substr(1, 3), "PNG");
    EXPECT_EQ(get("/art/../../../etc/passwd").result(), http::status::not_found);
    EXPECT_EQ(get("/art/Vexal/%2e%2e%2f1.png").result(), http::status::not_found);
    EXPECT_EQ(get("/sound/0.wav").result(), http::status::not_found);   // nothing announced yet
    // A valid path is still refused when the Host header names another machine.
    EXPECT_EQ(get("/", "attacker.example:8018").result(), http::status::forbidden);
}

}  // namespace
