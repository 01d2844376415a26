# frame at 2000
# slider alone on the first channel: the coast bank, the tide fading into the cliffs, halfway.
00:00:00.000,start
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,0
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
source,down,slider
key_down,down,1
state,down,time,10750
00:00:05.000,end
