# frame at 1600
# v_claimshow on the first channel: the glowing background whole, the second claim wiping in from
# the right and the shine sweeping across it.
# Shorter phases than the defaults, read when the show is placed on its row.
$define,claimshow_fade_in,1000
$define,claimshow_fade_text_start,0
$define,claimshow_fade_text_in,2000
$define,claimshow_still,4000
$define,claimshow_fade_out,2000
$define,claimshow_fade_text_out,2000
00:00:00.000,start
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,0
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
source,down,v_claimshow
state,down,claim,1
00:00:08.000,end
