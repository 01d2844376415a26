# frame at 2000
# poemviz on the first channel: the poem scattered through the cloud (its tenth scatter), near words
# large and bright, consecutive words joined by lines.
00:00:00.000,start
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,0
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
source,down,poemviz
state,down,banner,dunes
state,down,show
key_down,down,2
key_down,down,2
key_down,down,2
key_down,down,2
key_down,down,2
key_down,down,2
key_down,down,2
key_down,down,2
key_down,down,2
key_down,down,2
00:00:05.000,end
