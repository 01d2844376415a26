# frame at 4500
# v_packf on the first channel: packets crossing the magnifying zone on four lanes, the nodes
# orbiting, red packets bursting past the zone.
00:00:00.000,start
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,0
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
source,down,v_packf
state,down,col_bg_r,200
state,down,col_bg_g,200
state,down,col_bg_b,196
00:00:06.000,end
