# frame at 3000
# dark: 1024 stars of one pixel each and their fading trails on black
# starfield alone on the first channel: grey stars fly out from the vanishing point below the middle
# of the frame, brightening and darkening again, over their fading trails.
00:00:00.000,start
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,0
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
source,down,starfield
00:00:05.000,end
