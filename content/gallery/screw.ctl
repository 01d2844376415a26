# frame at 3000
# screw alone on the first channel: branching arms grow from emitters started at random points (type
# 5), the three glow dots orbit the centre (type 1 painted on) and three replayed clicks start
# particle trails (type 6 painted on).
00:00:00.000,start
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,0
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
source,down,screw
key_down,down,5
key_down,down,l
key_down,down,x
key_down,down,lctrl-1
key_down,down,lctrl-6
state,down,mouse,400,200,0
state,down,mouse,560,120,300
state,down,mouse,240,300,600
00:00:05.000,end
