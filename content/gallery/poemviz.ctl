# frame at 2000
# dark: words and thin lines on black light less than a tenth of the frame
# poemviz on the first channel, the poem shown still, seen as the reset values set the motion (it is
# set only from the panel): from the middle of the cloud, straight ahead at zoom 512, words drawn up
# to depth 512. A scatter (key 1, a random walk from a random start) draws its places from the random
# generator, so where the words land follows the draws made before it; the script scatters 55 times,
# and the last walk, with the draws this show makes, runs in front of the camera: near words large
# and bright, far ones small and dim, consecutive words joined by lines.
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
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
key_down,down,1
00:00:05.000,end
