# frame at 2000
# picliner alone on the first channel: columns and bands of the ribbons sweeping across the frame,
# leaving trails.
00:00:00.000,start
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,0
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
source,down,picliner
state,down,photo,picliner\ribbons.jpg
state,down,v1,48
state,down,v7,24
state,down,v4,300
state,down,v3,1500
state,down,v5,40
state,down,v9,512
state,down,v8,2000
state,down,v9_m,30
state,down,ver,1
00:00:05.000,end
