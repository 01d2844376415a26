# frame at 2000
# render on the first channel echoes the mix of eight frames ago: picblur circles on the second
# channel, half of the first fader, so the picture trails its own echo.
00:00:00.000,start
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,0
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
mixer,cross_fade,128
source,up,picblur
state,up,rot_size,120
state,up,blur,0
source,down,render
state,down,store_point,mixer
state,down,render_pos,7
00:00:05.000,end
