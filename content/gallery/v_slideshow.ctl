# frame at 5000
# v_slideshow on the first channel: the first slide, its image still and its text wiped in.
00:00:00.000,start
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,0
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
source,down,v_slideshow
# The slideshow reads no lines: this one is dropped, and the log names it.
state,down,slide,1
00:00:20.000,end
