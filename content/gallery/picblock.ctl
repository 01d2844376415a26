# frame at 2000
# picblock alone on the first channel: round blocks cut out of the aurora every 60 ms, their source
# wandering on two sine waves, pile up into a collage; the newest is framed by pulsing rectangles.
00:00:00.000,start
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,0
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
source,down,picblock
state,down,photo,pictures\dalmor\aurora.tga
state,down,round,1
state,down,v9,60
state,down,v1,170
state,down,v2,110
state,down,v10,200
state,down,overlay,1
state,down,col_g,200
state,down,col_b,120
00:00:05.000,end
