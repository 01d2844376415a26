# frame at 2000
# earth alone on the first channel: a light grey frame (the globe's rings are worked out, not drawn).
00:00:00.000,start
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,0
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
source,down,earth
00:00:05.000,end
