# frame at 12000
# solar alone on the first channel: the bodies circling the invented sun about the middle of
# the frame, each a round sprite at its own distance and speed, on black; twelve seconds in they
# are spread round their orbits.
00:00:00.000,start
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,0
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
source,down,solar
00:00:15.000,end
