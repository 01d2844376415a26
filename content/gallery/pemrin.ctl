# frame at 3000
# pemrin on the first channel: the blue bubbles rising and swaying over black.
00:00:00.000,start
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,0
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
source,down,pemrin
state,down,type,0
00:00:06.000,end
