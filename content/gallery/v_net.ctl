# frame at 2000
# v_net alone on the first channel: the turning cloud of points, each joined to its nearest
# neighbours by lines shaded by depth, the first triangles growing in and glowing dots
# travelling along the edges; later grey lines only, then the dots alone.
00:00:00.000,start
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,0
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
source,down,v_net
state,down,type,0
state,down,dot_start,4
00:00:08.000,state,down,type,2
00:00:12.000,state,down,type,3
00:00:16.000,end
