/*
 * Holds the table of electrical variable names and one 32-bit integer for each, and registers
 * every pair with the host by address.
 */
#include "host/aircraft/electrical_names.h"

#include "host/runtime/host.h"

namespace host {

const char* const electrical_names[electrical_name_count] = {
    "volts_on",  "startvolts1_on", "gen_on",    "nav_on",    "land_on",        "pitot_on", "strobe_on",
    "av_on",     "lowvolts_on",    "gen2_on",   "volts2_on", "startvolts2_on", "flaps_on", "gen3_on",
    "volts3_on", "startvolts3_on", "gen4_on",   "volts4_on", "startvolts4_on", "spare0",   "spare1",
    "spare2",    "spare3",         "spare4",    "spare5",    "spare6",         "spare7",   "spare8",
    "spare9",    "volts1_ok",      "volts2_ok", "volts3_ok", "volts4_ok",
};

namespace {

// Static storage keeps the registered addresses valid for the whole program. A name and its value
// share an index, and registering again zeroes them all.
int32_t values[electrical_name_count];

}  // namespace

void register_electrical_names(Host& host) {
    for (int i = 0; i < electrical_name_count; ++i) {
        values[i] = 0;
        host.register_var_by_name(&values[i], TYPE_NAMED_INT32, electrical_names[i]);
    }
}

}  // namespace host
