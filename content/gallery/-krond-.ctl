# frame at 3000
# -krond- on the first channel: the lava plug, its columns sliding, the trace along their tops and
# the text building up out of boxes.
00:00:00.000,start
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,0
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
source,down,-krond-
state,down,plug,1
state,down,pos_random,2
state,down,pos_shift,3
state,down,text,1
00:00:06.000,end
