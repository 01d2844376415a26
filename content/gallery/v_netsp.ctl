# frame at 2000
# dark: thin cracks and lines on a black canvas
# v_netsp alone on the first channel: coloured cracks growing from 64 seeds across a softened
# canvas, branching and stopping where they cross, with faint white lines from each start to its tip.
00:00:00.000,start
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,0
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
source,down,v_netsp
00:00:05.000,end
