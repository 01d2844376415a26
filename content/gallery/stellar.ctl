# frame at 2000
# stellar alone on the first channel: the invented catalogue about its home star, ringed in
# blue at the middle, each star a dot sized by its nearness, yellow lines through the
# constellations, dotted white links to the nearest neighbours and the names below the stars.
00:00:00.000,start
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,0
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
source,down,stellar
00:00:05.000,end
