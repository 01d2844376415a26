# frame at 2000
# picblur alone on the first channel: the dunes circling through the persistence blur, smeared
# upward like fire.
00:00:00.000,start
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,0
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
source,down,picblur
state,down,rot_size,90
state,down,blur,100
state,down,fire
00:00:05.000,end
