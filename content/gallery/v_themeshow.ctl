# frame at 3000
# v_themeshow on the first channel: the seventh theme with its title, after the fade-in.
# Shorter phases than the defaults, read when the show is placed on its row.
$define,themeshow_fade_in,1500
$define,themeshow_still,4000
$define,themeshow_fade_text_start,1500
$define,themeshow_fade_text_in,1000
00:00:00.000,start
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,0
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
source,down,v_themeshow
state,down,theme,6
state,down,no_shake,1
00:00:06.000,end
