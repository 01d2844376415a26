# frame at 2600
# aviplay alone on the first channel: the tide with its sound, then at two seconds a switch to the
# lanterns (bank 0, key W), the tide fading out over a second.
00:00:00.000,start
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,0
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
source,down,aviplay
state,down,file,tide
00:00:02.000,state,down,file,lanterns
00:00:05.000,end
