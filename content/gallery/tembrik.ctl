# frame at 2000
# tembrik alone on the first channel: the clay cells flowing into the middle of the frame.
00:00:00.000,start
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,0
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
source,down,tembrik
00:00:05.000,end
