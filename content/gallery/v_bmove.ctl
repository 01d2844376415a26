# frame at 4000
# v_bmove on the first channel: blocks racing in from the left in their wave, the hexadecimal panel
# with its picks, the log and the marks.
00:00:00.000,start
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,0
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
source,down,v_bmove
state,down,only_hex,0
00:00:06.000,end
