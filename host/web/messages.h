// The messages the live cockpit sends to its pages, made from the host's
// state on the frame thread: the first message (version, panel, everything
// drawn so far) and each frame's changes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "host/runtime/elements.h"
#include "host/web/protocol.h"

namespace host {
class Host;
}

namespace host::web {

// A served file a message names by URL (a font, a sound); the server is told
// of each before the message that names it goes out.
struct ServedFile {
    std::string url;
    std::string path;
    std::string content_type;
};

// What has been sent so far, to send next only what changed.
struct SentState {
    std::vector<DrawList> draws;           // by placement
    std::vector<bool> open;                // by window
    std::vector<std::string> font_urls;    // by font index: family + weight
    std::vector<std::string> fonts;        // "family|bold" keys, by font index
    std::vector<std::string> sound_paths;  // resolved sound files, by sound index
    uint64_t bytes = 0;                    // frame messages made, in bytes
};

// Called for each file a message is about to name for the first time.
using AnnounceFile = std::function<void(const ServedFile&)>;

// One sound event of the frame as the page needs it.
struct PageSound {
    std::string event;   // start, stop, end, unload
    uint32_t id = 0;
    std::string path;    // the resolved file; empty when it has none
    bool loop = false;
};

struct HelloOptions {
    bool controls = false;   // the page's keys fly the aircraft (no scenario)
    bool poke = false;       // variable writes allowed
    double speed = 1;        // frames run at this many times real time
    // Where the panel configuration puts windows on the screen (fractions of
    // its width and height), by [WindowNN] section.
    std::map<int, std::pair<double, double>> positions;
};

PanelShape panel_shape(const Host& h);

// The draw list as the page paints it.
nlohmann::json draw_list_json(const DrawList& draw, SentState& sent, const AnnounceFile& announce);

// The first message of a connection: the panel and all it shows now. Also
// brings `sent` up to date when it is the first ever made.
std::string hello_message(const Host& h, const HelloOptions& options, SentState& sent, const AnnounceFile& announce);

// What changed since `sent` (draw lists, windows) and the frame's sounds;
// `sent` is updated.
std::string frame_message(const Host& h, const std::vector<PageSound>& sounds, SentState& sent,
                          const AnnounceFile& announce);

// The reply to the inspector: every catalogued simulator variable and its value.
std::string variables_message(const Host& h);

// A message that tells one page why it is being closed, or any other notice.
std::string notice_message(const std::string& text);

}  // namespace host::web
