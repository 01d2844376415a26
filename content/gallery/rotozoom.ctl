# frame at 2000
# rotozoom alone on the first channel: the woven tile spinning and breathing over the checker
# tile, which turns the other way, crossfaded at half level.
00:00:00.000,start
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,0
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
source,down,rotozoom
state,down,p1,rotozoom\weave.tga
state,down,p2,rotozoom\checker.tga
state,down,anp1,9000
state,down,zms1,320
state,down,zmt1,3000
state,down,zma1,64
state,down,ans2,20
state,down,adir2,1
state,down,anp2,15000
state,down,zms2,90
state,down,alfa,128
state,down,blend,0
00:00:05.000,end
