# frame at 2000
# vecwrl alone on the first channel: the invented world's map with its sea-depth relief, the
# green graticule and its extruded copies, white coastlines with yellow connectors, cities with
# rings and names, flying from the whole world towards the northern lands along its keyframes.
00:00:00.000,start
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,0
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
source,down,vecwrl
state,down,alfa,220
state,down,col_r,255
state,down,col_g,240
state,down,col_b,200
00:00:05.000,end
