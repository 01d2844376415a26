# frame at 8000
# v_qr on the first channel: the code backdrop with the banner whole and centred in its pulsing
# white frames.
00:00:00.000,start
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,0
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
source,down,v_qr
state,down,qr,1
state,down,qr_only,0
00:00:10.000,end
