// The configuration store: an append-only table of key and key=value lines; the first entry of a key wins.
#pragma once

#include <cstdint>

namespace tv {

constexpr int CONFIG_CAPACITY = 260;
constexpr int CONFIG_TEXT_MAX = 63;

struct ConfigEntry {
    char key[CONFIG_TEXT_MAX + 1];
    char value[CONFIG_TEXT_MAX + 1];
};

extern ConfigEntry CONFIG_TABLE[CONFIG_CAPACITY];
extern int32_t CONFIG_COUNT;

void config_add_line(const char* line);
int config_load();
int config_has(const char* key);
int config_has_value(const char* key);
const char* config_text(const char* key);
int32_t config_int(const char* key);
int32_t config_int_clamped(const char* key, int32_t min, int32_t max);

// Empties the store (start-up state, and tests).
void config_clear();

} // namespace tv
