# frame at 2000
# dark: a line of text typed out on black lights less than a tenth of the frame
# banner on the first channel: the greeting typed out over three seconds at the bottom of the frame,
# two thirds of it by the frame.
00:00:00.000,start
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,0
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
source,down,banner
state,down,banner,greeting
state,down,time_show,3000
state,down,show
00:00:05.000,end
