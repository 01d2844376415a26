# frame at 2000
# mtadist on the first channel: a picture of the bank stretched column by column by two waves.
00:00:00.000,start
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,0
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
source,down,mtadist
00:00:05.000,end
