# The data pack key, shared by the program and tvpack: 161 printable characters. It goes into a
# generated header (<dir>/base/pack_key.h) as bytes, so any printable character may be used.
set(TV_PACK_KEY "?=~p}amAX*)tm&}OJIa*imdf]sc%8l6~DI.B>^4Gt9A,&QW/zanS~iB,fsL)}Ci^e0-U:~HIL&t8Cg^AZcP|F[Ya82{(bN-nNSc%&YnycE:Wd&y}gi}[GbQW53g=>QZTh~WLAdjb,zqZDZ^&!<wd=y(jChrI,,=9c"
    CACHE STRING "Data pack key: 161 printable ASCII characters")

function(tv_pack_key_header dir)
  string(LENGTH "${TV_PACK_KEY}" length)
  if(NOT length EQUAL 161 OR NOT "${TV_PACK_KEY}" MATCHES "^[ -~]+$")
    message(FATAL_ERROR "TV_PACK_KEY must be 161 printable ASCII characters (it has ${length})")
  endif()
  string(HEX "${TV_PACK_KEY}" hex)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  file(CONFIGURE OUTPUT ${dir}/base/pack_key.h
       CONTENT "// Generated from TV_PACK_KEY by the build.\n#pragma once\n#include <cstdint>\nnamespace tv {\ninline constexpr uint8_t PACK_KEY[] = {${bytes}};\n}\n")
endfunction()
