# frame at 2000
# vq-schm on the first channel: a 4 x 3 grid of pulsing tiles over the wandering X-ray window.
00:00:00.000,start
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,0
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
source,down,vq-schm
state,down,type,1
00:00:01.000,state,down,type,6
state,down,v1,256
state,down,v2,4
state,down,v3,3
00:00:05.000,end
