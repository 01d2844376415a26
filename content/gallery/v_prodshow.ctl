# frame at 2100
# v_prodshow on the first channel: the lamp has slid in and sharpened; its text is half wiped in
# from the right.
# Shorter phases than the defaults, read when the show is placed on its row.
$define,prodshow_fade_in,1500
$define,prodshow_still,4000
$define,prodshow_fade_text_start,1500
$define,prodshow_fade_text_in,1000
00:00:00.000,start
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,0
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
source,down,v_prodshow
state,down,prod,0
00:00:06.000,end
