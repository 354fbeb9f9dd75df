// Failed elements keep calling their value functions: gauges advance state
// and play sounds there. A frozen element keeps what it shows; a zeroed one
// shows zero.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "host/runtime/elements.h"

namespace {

constexpr uint32_t failure_key = FAIL_SYSTEM_ELECTRICAL_PANELS;
// The list is passed as a bare pointer without a length, so the FAIL_NONE entry marks its end.
constexpr FAILURE_RECORD frozen[] = {{failure_key, FAIL_ACTION_FREEZE}, {FAIL_NONE, 0}};
constexpr FAILURE_RECORD zeroed[] = {{failure_key, FAIL_ACTION_ZERO}, {FAIL_NONE, 0}};

// These are globals because the value functions are plain function pointers. They are shared by
// all tests here, so a test sets calls to 0 before it counts.
int calls = 0;
double next_value = 0;

// A template, since each element type needs a function that takes its own record type.
template <class E>
double SIM_CALL counting(E*) {
    ++calls;
    return next_value;
}

// A text element's function writes the string itself. Value 1 gives "OLD", while 2 and 3 give
// "NEW".
double SIM_CALL counting_text(ELEMENT_STRING* s) {
    ++calls;
    std::strcpy(s->string, next_value > 1 ? "NEW" : "OLD");
    return 0;
}

void no_lookup(void*, MODULE_VAR*) {}

struct Kind {
    const char* name;
    ElementType type;
};

class FailedElement : public ::testing::TestWithParam<Kind> {
protected:
    // One storage for all element types. The engine gets the address of the header, so this relies
    // on each record starting with one.
    union Record {
        ELEMENT_HEADER header;
        ELEMENT_NEEDLE needle;
        ELEMENT_SLIDER slider;
        ELEMENT_ICON icon;
        ELEMENT_MOVING_IMAGE moving;
        ELEMENT_SPRITE sprite;
        ELEMENT_STRING string;
    } r{};
    std::set<uint32_t> failures;
    // Holds the address of the failure set, so a failure added or cleared by a test counts from
    // the next update without a rebuild.
    host::ElementContext ctx{no_lookup, nullptr, &failures, nullptr};

    void build(const FAILURE_RECORD* failure) {
        // Clears the whole union, so the fields a type does not set below are zero.
        std::memset(static_cast<void*>(&r), 0, sizeof r);
        r.header.element_type = GetParam().type;
        r.header.failure_systems = failure;
        switch (GetParam().type) {
            case ELEMENT_TYPE_NEEDLE: r.needle.update_cb = counting<ELEMENT_NEEDLE>; break;
            case ELEMENT_TYPE_SLIDER:
                r.slider.y = {{}, 1.0, counting<ELEMENT_SLIDER>, 0, 1};
                break;
            case ELEMENT_TYPE_ICON:
                r.icon.update_cb = counting<ELEMENT_ICON>;
                // Four states make 0 to 3 valid, which covers each value the tests send.
                r.icon.state_count = 4;
                break;
            case ELEMENT_TYPE_MOVING_IMAGE:
                r.moving.y.update_cb = counting<ELEMENT_MOVING_IMAGE>;
                r.moving.y.max_value = 10;
                r.moving.y.active = 1;
                break;
            case ELEMENT_TYPE_SPRITE:
                r.sprite.y = {{}, counting<ELEMENT_SPRITE>, 1.0, 1, 0};
                break;
            case ELEMENT_TYPE_STRING: r.string.update_cb = counting_text; break;
            default: break;
        }
    }

    void update(double value) {
        next_value = value;
        host::update_elements(&r.header, ctx);
    }

    // What the element shows, as one number.
    double shown() const {
        // Texts are mapped to 1 and 2, the values that produce them, so one check fits all types.
        switch (GetParam().type) {
            case ELEMENT_TYPE_NEEDLE: return r.needle.value;
            case ELEMENT_TYPE_SLIDER: return r.slider.y.value;
            case ELEMENT_TYPE_ICON: return r.icon.state;
            case ELEMENT_TYPE_MOVING_IMAGE: return r.moving.y.value;
            case ELEMENT_TYPE_SPRITE: return r.sprite.y.value;
            case ELEMENT_TYPE_STRING: return std::strcmp(r.string.string, "NEW") == 0 ? 2 : 1;
            default: return -1;
        }
    }
};

TEST_P(FailedElement, FrozenKeepsItsValueButCallsItsFunction) {
    build(frozen);
    update(1);
    failures.insert(failure_key);
    // Drops the call from the healthy update, leaving exactly the two made while frozen.
    calls = 0;
    update(2);
    update(2);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(shown(), 1);
    failures.clear();
    update(2);
    EXPECT_EQ(shown(), 2);
}

TEST_P(FailedElement, ZeroedStillCallsItsFunction) {
    build(zeroed);
    failures.insert(failure_key);
    calls = 0;
    // Sends 3, so a shown 0 must come from the failure and not from the source.
    update(3);
    EXPECT_EQ(calls, 1);
    if (GetParam().type != ELEMENT_TYPE_STRING) {  // a text has no zero
        EXPECT_EQ(shown(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, FailedElement,
                         ::testing::Values(Kind{"needle", ELEMENT_TYPE_NEEDLE}, Kind{"slider", ELEMENT_TYPE_SLIDER},
                                           Kind{"icon", ELEMENT_TYPE_ICON}, Kind{"moving_image", ELEMENT_TYPE_MOVING_IMAGE},
                                           Kind{"sprite", ELEMENT_TYPE_SPRITE}, Kind{"string", ELEMENT_TYPE_STRING}),
                         [](const ::testing::TestParamInfo<Kind>& i) { return std::string(i.param.name); });

}  // namespace
