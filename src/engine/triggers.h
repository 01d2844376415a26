// Triggers: events held back until a condition comes true (a show time, a tracker instrument or song
// position, a key going down, a joystick button). A fired trigger posts its event pending at the
// current show time. Everything runs on the engine thread (the key triggers on the setup loop's).
#pragma once

#include <cstdint>
#include <string>

#include "control/event.h"

namespace tv {

// The type words of scripts, in this order: "time", "module_instrument", "module_position",
// "key_down", "key_up", "joy_button_down", "joy_button_up", "joy_analog".
enum TriggerType : int32_t {
    TRIG_NONE = -1, // the spare node at the tail
    TRIG_TIME = 0,
    TRIG_INSTRUMENT = 1,
    TRIG_POSITION = 2,
    TRIG_KEY_DOWN = 3,
    TRIG_KEY_UP = 4, // armed like key-down triggers; nothing fires them
    TRIG_JOY_DOWN = 5,
    TRIG_JOY_UP = 6,
    TRIG_JOY_ANALOG = 7, // never fires
};

struct Trigger {
    int32_t owner_time; // time of the event that armed it
    int32_t type;       // TriggerType
    char* text;         // owned: the condition fields, then the key and value of the event to post
    uint8_t done;       // spent or disarmed; it stays in the list
    uint8_t depth;      // the depth of the event that armed it; what it posts is work one deeper
    Trigger* prev;      // the older neighbour
    Trigger* next;      // the newer neighbour
};

// The fixed first record; the list runs from it through next to TRIGGER_TAIL, the spare empty node.
// The list is empty while TRIGGER_TAIL is TRIGGER_FIRST.
extern Trigger* const TRIGGER_FIRST;
extern Trigger* TRIGGER_TAIL;

using TriggerCheck = uint8_t (*)(Trigger* trigger);

// Arms a trigger of the named type ("time", "module_instrument", ...) with its condition text, for the
// event at owner_time of that depth. A missing argument or an unknown type arms nothing; its log line
// is followed by the notice of the event from, when given.
void trigger_add(int32_t owner_time, const char* type_word, const char* text, uint8_t depth = 0,
                 const Event* from = nullptr);
// Disarms (instrument, position) or removes (key) the triggers that match the text; a missing argument
// is logged as for trigger_add, and it and an unknown type are followed by the notice of from.
void trigger_remove(int32_t owner_time, const char* type_word, const char* text, const Event* from = nullptr);
// Calls the check for every armed trigger of the type, oldest first, and keeps its answer as the
// trigger's done flag.
void trigger_fire(int32_t type, TriggerCheck check);
// Tests the trigger's condition and posts its event when it holds; the new done flag. A condition
// field that is missing or does not read (a time not wholly a clock time or a number, an instrument
// slot outside the table) logs "bad trigger data", names the arming line and spends the trigger. The
// event is the work of the arming event: a time or music trigger's is posted again when that event
// runs again; what a key or joystick set off plays again as live input does.
uint8_t trigger_check(Trigger* trigger);
// Removes the trigger from the list and frees it: 1 when the list became empty, 0 when it was
// removed, -1 when the trigger is not in the list (nothing happens).
int trigger_unlink(Trigger* trigger);

// The type of a type word, or TRIG_NONE.
int32_t trigger_type_of(const char* type_word);
// The show time of a time trigger's first field that reads (script_time_field_reads): a clock time,
// else a number of milliseconds.
int32_t trigger_time_of(const std::string& when);
// The clock went back to t: the triggers armed at or after t leave the list, since the events that
// armed them arm them again.
void trigger_replay_from(int32_t t);
// Number of triggers in the list, spent ones included.
int32_t trigger_count();
// Frees every trigger; the list becomes empty (tests).
void trigger_list_clear();

} // namespace tv
