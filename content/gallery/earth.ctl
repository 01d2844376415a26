# frame at 2000
# earth alone on the first channel: on light grey, 64 rings round the centre, each following one row
# of the elevation map in the colours of the surface map's row, faint inside, more opaque outward,
# joined by spokes: the seas sink toward the centre in blues, the land rises outward in greens.
00:00:00.000,start
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,0
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
source,down,earth
00:00:05.000,end
