# frame at 2000
# black on the first channel and the picture bank on the second, through the radial fader map halfway
# open: the disc where the first channel shows is black.
00:00:00.000,start
fader,map
fader2,cross
fader3,cross
mixer,fader_map,3
mixer,cross_fade,128
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
source,down,black
source,up,picblur
state,up,blur,0
00:00:05.000,end
