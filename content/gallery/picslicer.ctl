# frame at 2000
# picslicer alone on the first channel: the dunes in vertical strips of swinging width, shifted up
# and down, under the luminance mesh.
00:00:00.000,start
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,0
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
source,down,picslicer
state,down,photo,0
state,down,v1,24
state,down,v3,40
state,down,v4,20
state,down,v5,3000
state,down,v6,20
state,down,overlay,1
state,down,overlay_alfa,140
state,down,level_x,600
state,down,level_y,600
state,down,col_r,120
state,down,col_g,220
00:00:05.000,end
