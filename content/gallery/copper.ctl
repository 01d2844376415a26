# frame at 2600
# copper alone on the first channel: six soft bars each way over black, on their sine paths, each bar
# in its own colour from the three colour waves.
00:00:00.000,start
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,0
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
source,down,copper
state,down,bar_cnt,6
state,down,dir_v,1
state,down,erase,0
state,down,clear_bg,1
state,down,bar_size,48
state,down,mul1,1100
state,down,time1,7000
state,down,col_r,180
state,down,col_ra,150
state,down,col_rm,1700
state,down,col_g,40
state,down,col_ga,160
state,down,col_gm,2500
state,down,col_b,60
state,down,col_ba,190
state,down,col_bm,1900
00:00:05.000,end
