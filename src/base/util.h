// Time-of-day texts and the direction between two points.
#pragma once

#include <cstdint>
#include <string>

namespace tv {

// The local date and time as 13 characters: DDMMYY-HHMMSS.
std::string util_timestamp_text();
// Local time of day in whole seconds, as milliseconds.
int32_t util_time_of_day_ms();
// Direction from (x0, y0) to (x1, y1) in steps of 1/512 turn, rows growing downwards.
int32_t util_direction_512(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// Direction from (x0, y0) to (x1, y1) in steps of 1/1024 turn, growing clockwise on the screen (rows
// downwards): the positive x axis 1023, down 257, the negative x axis 512, up 767; 0 for one point.
int32_t util_direction_1024(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

} // namespace tv
