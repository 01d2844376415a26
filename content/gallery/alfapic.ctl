# frame at 2000
# alfapic alone on the first channel: the orbs drifting on black in one frame, the lattice panned
# in the other, the two blended by the saturating add.
00:00:00.000,start
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,0
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
source,down,alfapic
state,down,clear_bg,1
state,down,pic2,alfapic\orbs.tga
state,down,xx2,0
state,down,yy2,-60
state,down,x2add,120
state,down,x2addt,7000
state,down,y2add,60
state,down,y2addt,5000
state,down,pic1,alfapic\lattice.tga
state,down,x1,700
state,down,y1,300
state,down,blend_mode,1
state,down,blend,5
state,down,level,90
00:00:05.000,end
