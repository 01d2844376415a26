# frame at 4000
# Colour, blur and frame memory posteffects over two modules: the dunes of picblur on the first channel,
# softened and paled, with barok's branches a quarter in the mix on the second, leaving feedback trails
# as they grow.
00:00:00.000,start
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,64
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
source,down,picblur
source,up,barok
state,down,rot_size,90
state,down,blur,100
posteffect,down,blur,2
posteffect,down,saturation,24
posteffect,up,feedback,200,cross
00:00:05.000,end
