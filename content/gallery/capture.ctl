# frame at 2000
# config capture_device=pattern
# capture alone on the first channel, from the test pattern (no camera is opened): the colour bars
# and the frame counter, three frames behind the newest.
00:00:00.000,start
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,0
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
source,down,capture
state,down,frame_delay,3
00:00:05.000,end
