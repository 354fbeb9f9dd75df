// The live cockpit's cost per frame: the frame message of the default panel
// at the gate and with the engines running and the aircraft rolling (time
// and bytes), and a frame message delivered to 1 and 8 pages on the loopback.
#include <benchmark/benchmark.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "host/render/art_files.h"
#include "host/runtime/host.h"
#include "host/web/live.h"
#include "host/web/messages.h"
#include "host/web/server.h"

namespace {

constexpr const char* panel_file = PANEL_BENCH_PANEL;
constexpr const char* gauge_dir = PANEL_BENCH_GAUGE_DIR;
constexpr uint64_t warm_up_frames = 36;
constexpr double takeoff_lever = 16383;   // KEY_THROTTLE1_SET's full forward

std::unique_ptr<host::Host> default_panel(bool moving) {
    auto h = std::make_unique<host::Host>(host::read_art_sizes);
    h->load_panel(host::read_panel_config(panel_file), gauge_dir);
    h->start();
    if (moving) {
        h->aircraft.flight_model = true;
        for (const uint32_t token : {ENGINE1_FUEL_VALVE, ENGINE2_FUEL_VALVE, ENG1_RUNNING, ENG2_RUNNING})
            h->set_variable(token, 1);
        h->set_variable(PARKING_BRAKE_POSITION, 0);
        h->send_event(KEY_THROTTLE1_SET, static_cast<uint32_t>(takeoff_lever));
        h->send_event(KEY_THROTTLE2_SET, static_cast<uint32_t>(takeoff_lever));
    }
    h->run_frames(warm_up_frames);
    return h;
}

// Making one frame's message (the frame itself is run outside the timing).
void BM_FrameMessage(benchmark::State& state) {
    auto h = default_panel(state.range(0) != 0);
    host::web::SentState sent;
    host::web::hello_message(*h, {}, sent, {});
    uint64_t bytes = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        h->run_frame();
        state.ResumeTiming();
        const std::string m = host::web::frame_message(*h, {}, sent, {});
        bytes += m.size();
        ++frames;
        benchmark::DoNotOptimize(m.data());
    }
    state.counters["bytes_per_frame"] = static_cast<double>(bytes) / static_cast<double>(frames);
}
BENCHMARK(BM_FrameMessage)->ArgName("moving")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A frame's message, from the frame thread until every page has read it
// (the time of an iteration, divided by the pages, is the time a page).
void BM_DeliverToPages(benchmark::State& state) {
    namespace beast = boost::beast;
    namespace websocket = beast::websocket;
    const int pages = static_cast<int>(state.range(0));
    auto h = default_panel(true);
    host::web::ServerOptions options;
    options.port = 0;
    options.max_queued = 1 << 20;
    host::web::Server server(options);
    std::string error;
    if (!server.start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::atomic<uint64_t> received{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> readers;
    boost::asio::io_context io;
    std::vector<std::unique_ptr<websocket::stream<beast::tcp_stream>>> sockets;
    for (int i = 0; i < pages; ++i) {
        auto ws = std::make_unique<websocket::stream<beast::tcp_stream>>(io);
        beast::get_lowest_layer(*ws).connect({boost::asio::ip::make_address("127.0.0.1"), server.port()});
        ws->handshake("127.0.0.1", "/ws");
        sockets.push_back(std::move(ws));
    }
    host::web::Live live(*h, server, {}, true);
    for (auto& ws : sockets)
        readers.emplace_back([&, s = ws.get()] {
            beast::flat_buffer b;
            beast::error_code ec;
            while (!stop) {
                s->read(b, ec);
                if (ec) return;
                b.consume(b.size());
                ++received;
            }
        });
    // Each page's first message, sent as the frame thread hears of it.
    uint64_t expected = static_cast<uint64_t>(pages);
    while (received < expected) {
        live.between_frames();
        std::this_thread::yield();
    }
    for (auto _ : state) {
        state.PauseTiming();
        h->run_frame();
        state.ResumeTiming();
        live.after_frame();
        expected += static_cast<uint64_t>(pages);
        while (received < expected) std::this_thread::yield();
    }
    state.counters["pages"] = pages;
    stop = true;
    server.stop();
    // A shutdown (unlike a close) wakes the readers blocked in their reads.
    for (auto& ws : sockets) {
        beast::error_code ignored;
        beast::get_lowest_layer(*ws).socket().shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
    }
    for (std::thread& t : readers) t.join();
}
BENCHMARK(BM_DeliverToPages)->ArgName("pages")->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
