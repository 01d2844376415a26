# frame at 6000
# gridconnect alone on the first channel: the six walls of the point grid swaying about their centre,
# first joined by lines that breathe between the facing walls, then, from the fourth second, by rings
# through all six copies of each point, in a warm pen on a deep blue ground.
00:00:00.000,start
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,0
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
source,down,gridconnect
state,down,col_bg_r,8
state,down,col_bg_g,12
state,down,col_bg_b,40
state,down,col_pen_r,255
state,down,col_pen_g,200
state,down,col_pen_b,120
state,down,distance,-320
00:00:04.000,state,down,type,1
00:00:08.000,end
