# frame at 1300
# v_backgrshow on the first channel: the hills at dawn less than half-way into their fade-in,
# revealed through the moving plasma mask.
# Shorter phases than the defaults, read when the show is placed on its row.
$define,backgrshow_fade_in,3000
$define,backgrshow_still,3000
$define,backgrshow_fade_out,2000
00:00:00.000,start
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,0
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
source,down,v_backgrshow
state,down,backgr,0
00:00:09.000,end
