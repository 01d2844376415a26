# frame at 3000
# The picture bank shows the dunes on the first channel; then shifter takes the channel over and works
# on the picture left in it: it scrolls with wrap-around, right and up, through the twirl map.
00:00:00.000,start
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,0
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
source,down,picblur
state,down,blur,0
00:00:01.500,source,down,shifter
state,down,step_x,3
state,down,step_y,1.5
state,down,twirl
00:00:05.000,end
