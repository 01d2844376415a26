# frame at 2000
# config source_rotozoom
# mapping on the first channel: its first triangle, as attach sets it, textured with the first
# registered picture, rotozoom's checker tile (loaded for it, ahead of the bank's pictures). The
# triangles are placed only from the panel: at attach the first has its corners 50 units left,
# right and below the centre at depth 1, so it covers the lower half of the frame and shows the
# middle of its picture's top edge some hundred times enlarged, the squares' texels as blocks and
# the edge between a dark square and a light one; the upper half stays cleared.
00:00:00.000,start
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,0
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
source,down,mapping
00:00:05.000,end
