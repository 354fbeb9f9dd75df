/*
 * Turns source variables into what a gauge shows, by walking its linked chain of elements three
 * ways. Installing links each element to its header, records image sizes, works out needle scale
 * angles and resets needle motion. Updating, once per frame and placement, reads sources, calls
 * value functions and leaves the results in the element records. Plotting then copies the visible
 * state from those records into a draw list without changing them, so it shows whatever the last
 * update left. Freeze and zero failures act during updating, while no-draw and cover act during
 * plotting.
 */
#include "host/runtime/elements.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "host/aircraft/aircraft.h"

namespace host {

namespace {

constexpr double pi = 3.14159265358979323846;

// A source's value as a double, whatever kind the variable carries.
double source_value(const MODULE_VAR& v) {
    // A variable bound by pointer carries its own type tag; one bound by id has its kind looked up
    // from the id. The member read has to match that kind, or the number is meaningless.
    if (v.var_ptr) return v.var_type == TYPE_FLOAT64 ? v.var_value.n : static_cast<double>(v.var_value.i);
    return value_kind(v.id) == ValueKind::integer ? static_cast<double>(v.var_value.d) : v.var_value.n;
}

// Reads the source (if it names one) and asks the value function (if any).
template <class Element, class Callback>
double element_value(Element* e, MODULE_VAR& source, Callback cb, const ElementContext& ctx) {
    // The lookup stores its result in the element's own source record before the callback runs, so
    // the callback can read fresh input there. Its return value then replaces the source value.
    // With neither source nor callback the result is 0.
    double value = 0;
    if (source.id != 0 || source.var_ptr) {
        ctx.lookup(ctx.panel, &source);
        value = source_value(source);
    }
    if (cb) value = cb(e);
    return value;
}

// Maps an angle into (0, 360], so 0 becomes 360 rather than staying 0. fmod keeps the sign of its
// input, hence the added turn: -90 gives 270.
double normalise_positive(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d <= 0) d += 360.0;
    return d;
}

// Icon state from a value: truncated; anything unrepresentable is "no image".
int32_t icon_state(double value, uint32_t count) {
    // The range is tested before the cast because converting an unrepresentable double to an
    // integer is undefined. With 3 states, 2.9 gives state 2 and 3.0 gives -1; -0.5 truncates to
    // state 0.
    if (!std::isfinite(value) || value < -1.0 || value >= static_cast<double>(count)) return -1;
    return static_cast<int32_t>(std::trunc(value));
}

// The angle for a value between the scale's points, clamped to its ends;
// `degrees(i)` is point i's angle.
template <class Degrees>
double interpolate_scale(const NONLINEARITY* t, uint32_t count, double value, Degrees degrees) {
    if (count == 0) return 0;
    // A non-finite value would fail every comparison below, so it is sent to the first point here.
    if (count == 1 || !std::isfinite(value)) return degrees(0);
    for (uint32_t i = 0; i + 1 < count; ++i) {
        const double a = t[i].value, b = t[i + 1].value;
        // Testing both orders lets a table run upwards or downwards. The first segment holding the
        // value wins. With 0 at 90 degrees and 100 at 270, a value of 25 gives 90 + 0.25 * 180 =
        // 135.
        if ((value >= a && value <= b) || (value <= a && value >= b)) {
            // Two neighbouring points with the same value would divide by zero below; the earlier
            // point's angle is used.
            if (a == b) return degrees(i);
            return degrees(i) + (value - a) / (b - a) * (degrees(i + 1) - degrees(i));
        }
    }
    // Outside the scale: the end on the value's side.
    const bool ascending = t[count - 1].value >= t[0].value;
    const bool below_start = ascending ? value < t[0].value : value > t[0].value;
    return below_start ? degrees(0) : degrees(count - 1);
}

NeedleState* needle_state(const ELEMENT_NEEDLE* n, const ElementContext& ctx) {
    if (!ctx.needles) return nullptr;
    auto it = ctx.needles->find(n);
    return it == ctx.needles->end() ? nullptr : &it->second;
}

// Without a scale the value is itself the angle in degrees. The needle's private angles are used
// only while their number matches the table's, which keeps the interpolation from indexing past
// them; otherwise the angles stored in the table serve.
double scale_angle(const ELEMENT_NEEDLE* n, const NeedleState* state, double value) {
    if (!n->nonlinearity) return value;
    if (state && state->degrees.size() == n->nonlinearity_count)
        return needle_scale_angle(n->nonlinearity, state->degrees.data(), n->nonlinearity_count, value);
    return needle_scale_angle(n->nonlinearity, n->nonlinearity_count, value);
}

void update_needle(ELEMENT_NEEDLE* n, uint32_t failure, const ElementContext& ctx) {
    // The value function runs whatever the failure: gauge logic may live in it.
    double value = element_value(n, n->source_var, n->update_cb, ctx);
    // A needle frozen before its first update still goes through once, so that it has an angle to
    // hold.
    if (failure == FAIL_ACTION_FREEZE && n->updated) return;
    if (failure == FAIL_ACTION_ZERO || !std::isfinite(value)) value = 0;
    NeedleState* state = needle_state(n, ctx);
    n->value = value;
    n->target_angle = scale_angle(n, state, value);
    // The first update after installing jumps straight to the target instead of sweeping there
    // from a stale angle; a limit of zero or less means no limit.
    if (!n->updated || n->max_degrees_per_tick <= 0) {
        n->angle = n->target_angle;
    } else {
        // One step a frame, however many placements update the record.
        if (state && state->stepped_frame == ctx.frame) {
            // A second update in the same frame rewinds to where the first one started. From 10
            // towards 50 with a limit of 6, both placements end at 16; without the rewind the
            // second would reach 22.
            n->angle = state->frame_start_angle;
        } else if (state) {
            state->stepped_frame = ctx.frame;
            state->frame_start_angle = n->angle;
        }
        // The difference is left unwrapped for a needle with a scale, since scale angles may pass
        // 360 and the short way could cross the part of the dial the scale leaves out. Without
        // one, 350 to 10 is -340, which the remainder turns into +20.
        double delta = n->target_angle - n->angle;
        // A needle without a scale turns the short way round to its angle.
        if (!n->nonlinearity) delta = std::remainder(delta, 360.0);
        n->angle += std::clamp(delta, -n->max_degrees_per_tick, n->max_degrees_per_tick);
    }
    n->updated = 1;
}

void update_moving_axis(ELEMENT_MOVING_IMAGE* m, MOVING_AXIS& axis, int strip, int window, uint32_t failure,
                        const ElementContext& ctx) {
    if (!axis.active) return;
    double value = element_value(m, axis.source_var, axis.update_cb, ctx);
    if (failure == FAIL_ACTION_FREEZE) return;
    if (failure == FAIL_ACTION_ZERO || !std::isfinite(value)) value = 0;
    axis.value = value;
    const double span = axis.max_value - axis.min_value;
    // An empty range gives 0 instead of a division by zero. A reversed range works too, because
    // numerator and span change sign together.
    axis.fraction = span != 0 ? std::clamp((value - axis.min_value) / span, 0.0, 1.0) : 0.0;
    // A window larger than its strip leaves no travel, so the offset stays 0 rather than going
    // negative.
    axis.offset = static_cast<int32_t>(std::lround(axis.fraction * std::max(0, strip - window)));
}

void update_slider_axis(ELEMENT_SLIDER* s, SLIDER_AXIS& axis, uint32_t failure, const ElementContext& ctx) {
    if (!axis.active) return;
    double value = element_value(s, axis.source_var, axis.update_cb, ctx);
    if (failure == FAIL_ACTION_FREEZE) return;
    if (failure == FAIL_ACTION_ZERO || !std::isfinite(value)) value = 0;
    // Stored unscaled: plotting multiplies by the axis scale, unlike the sprite channels.
    axis.value = value;
}

void update_sprite_channel(ELEMENT_SPRITE* s, SPRITE_CHANNEL& c, uint32_t failure, const ElementContext& ctx) {
    if (!c.active) return;
    double value = element_value(s, c.source_var, c.update_cb, ctx);
    if (failure == FAIL_ACTION_FREEZE) return;
    if (failure == FAIL_ACTION_ZERO || !std::isfinite(value)) value = 0;
    // The scale is applied here, and plotting passes the value on as it is; scaling there as well
    // would apply it twice.
    c.value = value * c.scale;
}

// Whether any failure is active: when none is, no element's failure list needs reading.
bool any_failure(const ElementContext& ctx) { return ctx.failures && !ctx.failures->empty(); }

void update_element(ELEMENT_HEADER* e, bool failures, const ElementContext& ctx) {
    // A frozen or zeroed element still has its value functions called; only
    // what it draws freezes or reads zero.
    const uint32_t failure = failures ? failure_action(*e, ctx) : FAIL_ACTION_NONE;
    switch (e->element_type) {
        case ELEMENT_TYPE_NEEDLE:
            update_needle(reinterpret_cast<ELEMENT_NEEDLE*>(e), failure, ctx);
            break;
        case ELEMENT_TYPE_STRING: {
            auto* s = reinterpret_cast<ELEMENT_STRING*>(e);
            // All sources are refreshed before the callback, which may combine several of them
            // into one text.
            for (MODULE_VAR& v : s->source_var)
                if (v.id != 0 || v.var_ptr) ctx.lookup(ctx.panel, &v);
            if (failure == FAIL_ACTION_FREEZE) {
                // The callback writes straight into the record's text, so a freeze keeps a copy
                // and puts it back after the call.
                char frozen[STRING_BUFFER_SIZE];
                std::memcpy(frozen, s->string, sizeof frozen);
                if (s->update_cb) s->update_cb(s);
                std::memcpy(s->string, frozen, sizeof frozen);
            } else if (s->update_cb) {
                s->update_cb(s);
            }
            // Ends the text whatever the callback wrote, so that a full buffer cannot run on past
            // its end.
            s->string[STRING_BUFFER_SIZE - 1] = '\0';
            break;
        }
        case ELEMENT_TYPE_SLIDER: {
            auto* s = reinterpret_cast<ELEMENT_SLIDER*>(e);
            update_slider_axis(s, s->x, failure, ctx);
            update_slider_axis(s, s->y, failure, ctx);
            break;
        }
        case ELEMENT_TYPE_ICON: {
            auto* i = reinterpret_cast<ELEMENT_ICON*>(e);
            const double value = element_value(i, i->source_var, i->update_cb, ctx);
            if (failure == FAIL_ACTION_FREEZE) break;
            // A zero failure selects the first state, not the absence of an image.
            i->state = icon_state(failure == FAIL_ACTION_ZERO ? 0.0 : value, i->state_count);
            break;
        }
        case ELEMENT_TYPE_MOVING_IMAGE: {
            auto* m = reinterpret_cast<ELEMENT_MOVING_IMAGE*>(e);
            // The window's bitmap is the resource id after the strip's. An unknown size counts as
            // 0 and so leaves the strip at offset 0.
            const PIXPOINT strip = bitmap_size(ctx.bitmap_sizes, e->resource_id);
            const PIXPOINT window = bitmap_size(ctx.bitmap_sizes, e->resource_id + 1);
            update_moving_axis(m, m->x, strip.x, window.x, failure, ctx);
            update_moving_axis(m, m->y, strip.y, window.y, failure, ctx);
            break;
        }
        case ELEMENT_TYPE_SPRITE: {
            auto* s = reinterpret_cast<ELEMENT_SPRITE*>(e);
            update_sprite_channel(s, s->x, failure, ctx);
            update_sprite_channel(s, s->y, failure, ctx);
            update_sprite_channel(s, s->rotation, failure, ctx);
            break;
        }
        default:
            break;
    }
}

}  // namespace

ELEMENT_HEADER* element_at(ELEMENT_HEADER* root, uint32_t index) {
    ELEMENT_HEADER* e = root;
    for (uint32_t i = 0; i < index && e; ++i) e = e->next_element ? e->next_element[0] : nullptr;
    return e;
}

uint32_t chain_length(ELEMENT_HEADER* root) {
    uint32_t n = 0;
    for (ELEMENT_HEADER* e = root; e; e = e->next_element ? e->next_element[0] : nullptr) ++n;
    return n;
}

PIXPOINT bitmap_size(const BitmapSizes* sizes, uint32_t bitmap) {
    if (!sizes) return {0, 0};
    auto it = sizes->find(bitmap);
    return it == sizes->end() ? PIXPOINT{0, 0} : it->second;
}

uint32_t failure_action(const ELEMENT_HEADER& e, const ElementContext& ctx) {
    if (!e.failure_systems || !ctx.failures || ctx.failures->empty()) return FAIL_ACTION_NONE;
    // The record's own order sets the priority when several failures are active, and a FAIL_NONE
    // key ends the list, so each list must have one.
    for (const FAILURE_RECORD* f = e.failure_systems; f->key != FAIL_NONE; ++f)
        if (ctx.failures->count(f->key)) return f->action;
    return FAIL_ACTION_NONE;
}

void compute_scale_angles(const NONLINEARITY* table, uint32_t count, PIXPOINT pivot, double* degrees) {
    double previous_raw = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // Pixel rows grow downwards, so atan2 here increases clockwise, with 0 pointing right.
        const double raw = std::atan2(table[i].pt.y - pivot.y, table[i].pt.x - pivot.x) * 180.0 / pi;
        if (i == 0) {
            // The first angle lies in 0 to 360 and later ones keep growing from it. Raw angles
            // 135, -90 and 45 become 135, 270 and 405, so interpolation never jumps back across
            // the wrap.
            degrees[i] = raw < 0 ? raw + 360.0 : raw;
        } else {
            // Successive points always turn clockwise; the same point twice is a full turn.
            degrees[i] = degrees[i - 1] + normalise_positive(raw - previous_raw);
        }
        previous_raw = raw;
    }
}

void compute_scale_angles(NONLINEARITY* table, uint32_t count, PIXPOINT pivot) {
    std::vector<double> degrees(count);
    compute_scale_angles(table, count, pivot, degrees.data());
    for (uint32_t i = 0; i < count; ++i) table[i].degrees = degrees[i];
}

double needle_scale_angle(const NONLINEARITY* t, const double* degrees, uint32_t count, double value) {
    return interpolate_scale(t, count, value, [degrees](uint32_t i) { return degrees[i]; });
}

double needle_scale_angle(const NONLINEARITY* t, uint32_t count, double value) {
    return interpolate_scale(t, count, value, [t](uint32_t i) { return t[i].degrees; });
}

void install_elements(ELEMENT_HEADER* root, GAUGEHDR* header, const ElementContext& ctx) {
    for (ELEMENT_HEADER* e = root; e; e = e->next_element ? e->next_element[0] : nullptr) {
        e->gauge_header = header;
        e->image_size = bitmap_size(ctx.bitmap_sizes, e->resource_id);
        if (e->element_type == ELEMENT_TYPE_NEEDLE) {
            auto* n = reinterpret_cast<ELEMENT_NEEDLE*>(e);
            // This writes into the table itself, so when needles share a table the last one
            // installed leaves its angles there. The copy made below keeps each needle's own.
            if (n->nonlinearity) compute_scale_angles(n->nonlinearity, n->nonlinearity_count, e->position);
            if (ctx.needles) {
                // Replacing any earlier state also forgets the last stepped frame, so a
                // reinstalled needle does not rewind to an old angle.
                NeedleState& state = (*ctx.needles)[n] = NeedleState{};
                state.degrees.resize(n->nonlinearity ? n->nonlinearity_count : 0);
                if (n->nonlinearity)
                    compute_scale_angles(n->nonlinearity, n->nonlinearity_count, e->position, state.degrees.data());
            }
            n->updated = 0;
        }
    }
}

void update_elements(ELEMENT_HEADER* root, const ElementContext& ctx) {
    const bool failures = any_failure(ctx);
    for (ELEMENT_HEADER* e = root; e; e = e->next_element ? e->next_element[0] : nullptr) update_element(e, failures, ctx);
}

// Appends to the list without clearing it, so the caller decides what it starts with. The index
// advances for skipped elements too, which keeps chain_index usable with element_at.
void plot_elements(ELEMENT_HEADER* root, const ElementContext& ctx, DrawList& out) {
    const bool failures = any_failure(ctx);
    uint32_t index = 0;
    for (ELEMENT_HEADER* e = root; e; e = e->next_element ? e->next_element[0] : nullptr, ++index) {
        if (e->image_flags & IMAGE_HIDDEN) continue;
        const uint32_t failure = failures ? failure_action(*e, ctx) : FAIL_ACTION_NONE;
        if (failure == FAIL_ACTION_NO_DRAW || failure == FAIL_ACTION_COVER) continue;
        // A negative state means no image, and skipping it here keeps the addition to the resource
        // id below from wrapping.
        if (e->element_type == ELEMENT_TYPE_ICON && reinterpret_cast<const ELEMENT_ICON*>(e)->state < 0) continue;
        DrawItem& d = out.items.emplace_back();
        d.type = e->element_type;
        d.chain_index = index;
        d.bitmap = e->resource_id;
        d.at = e->position;
        d.flags = e->image_flags;
        switch (e->element_type) {
            case ELEMENT_TYPE_NEEDLE: {
                const auto* n = reinterpret_cast<const ELEMENT_NEEDLE*>(e);
                d.pivot = e->ofs;
                d.angle = n->angle;
                break;
            }
            case ELEMENT_TYPE_STRING: {
                const auto* s = reinterpret_cast<const ELEMENT_STRING*>(e);
                // The search stops one short of the buffer's end, so a text without a terminator
                // is still bounded; max_chars then clips it further.
                const char* end = std::find(s->string, s->string + STRING_BUFFER_SIZE - 1, '\0');
                const size_t n = std::min<size_t>(static_cast<size_t>(end - s->string), s->max_chars);
                d.text = s;
                // Recorded as an offset, before the append, because growing the shared text may
                // move it. "ALT" followed by "250" gives begins 0 and 3.
                d.text_begin = static_cast<uint32_t>(out.text.size());
                d.text_size = static_cast<uint32_t>(n);
                out.text.append(s->string, n);
                break;
            }
            case ELEMENT_TYPE_SLIDER: {
                const auto* s = reinterpret_cast<const ELEMENT_SLIDER*>(e);
                d.offset_x = s->x.active ? s->x.value * s->x.scale : 0;
                d.offset_y = s->y.active ? s->y.value * s->y.scale : 0;
                break;
            }
            case ELEMENT_TYPE_ICON: {
                const auto* i = reinterpret_cast<const ELEMENT_ICON*>(e);
                // States are consecutive resource ids: base 40 in state 2 draws 42.
                d.bitmap = e->resource_id + static_cast<uint32_t>(i->state);
                break;
            }
            case ELEMENT_TYPE_MOVING_IMAGE: {
                const auto* m = reinterpret_cast<const ELEMENT_MOVING_IMAGE*>(e);
                d.mask = e->resource_id + 1;
                d.offset_x = m->x.active ? m->x.offset : 0;
                d.offset_y = m->y.active ? m->y.offset : 0;
                break;
            }
            case ELEMENT_TYPE_SPRITE: {
                const auto* s = reinterpret_cast<const ELEMENT_SPRITE*>(e);
                d.mask = e->resource_id + 1;
                d.center = s->texture_center;
                d.scale_x = s->texture_scale_x;
                d.scale_y = s->texture_scale_y;
                d.offset_x = s->x.value;
                d.offset_y = s->y.value;
                d.angle = s->rotation.value;
                break;
            }
            default:
                break;
        }
    }
}

std::vector<ChainBitmap> chain_bitmaps(ELEMENT_HEADER* root) {
    std::vector<ChainBitmap> out;
    std::set<const ELEMENT_HEADER*> seen;   // a chain that loops back is followed once
    uint32_t index = 0;
    // insert reports false for an element already visited, which ends the walk.
    for (ELEMENT_HEADER* e = root; e && seen.insert(e).second; e = e->next_element ? e->next_element[0] : nullptr, ++index) {
        switch (e->element_type) {
            case ELEMENT_TYPE_STRING:
                break;
            case ELEMENT_TYPE_ICON: {
                const auto* icon = reinterpret_cast<const ELEMENT_ICON*>(e);
                // Names every state's bitmap, not just the current one, so the result does not
                // depend on any update having run.
                for (uint32_t s = 0; s < icon->state_count; ++s) out.push_back({e->resource_id + s, index, "icon state"});
                break;
            }
            case ELEMENT_TYPE_MOVING_IMAGE:
                out.push_back({e->resource_id, index, "moving image strip"});
                out.push_back({e->resource_id + 1, index, "moving image window"});
                break;
            case ELEMENT_TYPE_SPRITE:
                out.push_back({e->resource_id, index, "sprite texture"});
                out.push_back({e->resource_id + 1, index, "sprite mask"});
                break;
            default:
                out.push_back({e->resource_id, index, "image"});
                break;
        }
    }
    return out;
}

}  // namespace host
