# The default show: 44 bars at 120 beats a minute (2000 ms a bar), then the last chord rings out.
# Fader maps by index: 0 ramp_h, 1 ramp_v, 2 ramp_d, 3 radial, 4 angular, 5 diamond, 6 spiral,
# 7 blinds, 8 blocks, 9 noise.
$define,beat,500
$define,bar,2000
00:00:00.000,start
log,show: intro
date
fader,cross
fader2,cross
fader3,cross
mixer,cross_fade,0
mixer,cross_fade2,0
mixer,cross_fade3,0
mixer,brightness,64
mixer,contrast,0
mixer,blur,0

# The picture bank on every channel: the dunes circling slowly on "down", the aurora on "up", the
# comet on "right" (loaded while a row shows it) and the moss cut to white on "master". Pictures,
# blur, fire, flashes and colour cuts follow the sections below; from the break on, "up" shows barok
# and then grass with the credits (their own section near the end).
source,down,picblur
source,up,picblur
source,right,picblur
source,master,picblur
state,down,blur,110
state,down,rot_size,80
state,up,pic,aurora.tga
state,up,blur,90
state,right,pic,comet.jpg
state,right,rot_size,40
state,master,pic,moss.tga
state,master,color_cut,2
state,master,color_cut_type,2

# Intro, bars 0-3: the first fader opens slowly.
00:00:02.000,mixer,cross_fade,{for,0,128,4,6000}

# Groove, bars 4-11: map wipes on the first fader, two bars each; the spectrum rings in the middle.
00:00:08.000,log,show: groove
fx_overlay,1000-14000-1000,0-100,fft_osci,640-360-tarv
fader,map
mixer,fader_map,3
mixer,cross_fade,{for,0,255,5,4000}
+$bar,nop
+$bar,mixer,fader_map,4
mixer,cross_fade,{for,255,0,5,4000}
+$bar,nop
+$bar,mixer,fader_map,6
mixer,cross_fade,{for,0,255,5,4000}
+$bar,nop
+$bar,fader,mapalfa
mixer,fader_map,9
mixer,cross_fade,{for,255,0,5,4000}
# Bars 10-11: a flash on every beat, from a state script of its own.
00:00:20.000,insert,states\beat_flashes.tvs

# Full, bars 12-19: the first fader blends the stained glass into the comet, the second keys the
# model viewer's wires over them on the beat; the spectrum's lines run through the middle (once the
# rings of the groove have ended) and a short flash opens every second bar, soft enough that the
# stained glass keeps its colours under it.
00:00:24.000,log,show: full
fx_scene_fade,1000,cross,0
fx_overlay,0-100-600,0-30,flash,0
+500,fx_overlay,500-14000-500,0-100,fft_osci,640-360-line
+3500,fx_overlay,0-100-600,0-30,flash,0
+4000,fx_overlay,0-100-600,0-30,flash,0
+4000,fx_overlay,0-100-600,0-30,flash,0
# Between two of those flashes, a trigger armed earlier adds one more.
00:00:26.000,trigger,time,00:00:34.000,cmd,log,show: trigger;fx_overlay,0-100-600,0-30,flash,0
00:00:24.000,nop
fader,cross
mixer,cross_fade,{for,0,110,5,2000}
fader2,lumakey
mixer,cross_fade2,{for,0,200,10,1000}
+$bar,mixer,cross_fade2,{for,200,140,10,1000}
+$bar,mixer,cross_fade2,{for,140,220,10,1000}
+$bar,mixer,cross_fade2,{for,220,0,10,1500}
+$bar,fader,lumakey
fader_param,luma
mixer,cross_fade,{for,0,255,5,4000}
+$bar,nop
+$bar,fader2,map
mixer,fader2_map,5
mixer,cross_fade2,{for,0,255,5,2000}
+$bar,mixer,cross_fade2,{for,255,0,5,2000}

# Break, bars 20-23: everything calms down, a long blur over the spectrum drawn as lines.
00:00:40.000,log,show: break
fx_scene_fade,2000,stripe_shift,hor
blur,motion
fx_overlay,1000-5500-1000,0-100,fft_osci,640-360-line
fader,cross
mixer,cross_fade,{for,255,64,3,2000}
mixer,blur,{for,0,96,4,4000}
+$bar,nop
+$bar,nop
mixer,blur,{for,96,0,4,4000}
# Two soft flashes from one command line.
00:00:44.000,cmd,log,show: cmd;+500,fx_overlay,0-200-800,0-40,flash,0;+1500,fx_overlay,0-200-800,0-40,flash,0

# Peak, bars 24-39: fast wipes on every second beat, the spectrum's rings, split colours.
00:00:48.000,log,show: peak
fx_scene_fade,1500,blow,0
00:00:56.000,mixer,time_distort_map,3
mixer,time_distort,64
mixer,time_distort_type,2
00:01:12.000,mixer,time_distort_type,0
00:00:48.000,nop
fx_overlay,200-30000-1000,0-100,fft_osci,640-360-tarv
fx_overlay,2000-28000-2000,0-100,rgb_split,rnd
fader,map
mixer,fader_map,0
mixer,cross_fade,{for,0,255,15,1000}
+$bar,mixer,fader_map,1
mixer,cross_fade,{for,255,0,15,1000}
+$bar,mixer,fader_map,2
mixer,cross_fade,{for,0,255,15,1000}
+$bar,mixer,fader_map,3
mixer,cross_fade,{for,255,0,15,1000}
+$bar,fader3,mapalfa
mixer,fader3_map,6
mixer,cross_fade3,{for,0,200,5,4000}
+$bar,nop
+$bar,mixer,fader_map,4
mixer,cross_fade,{for,0,255,15,1000}
+$bar,mixer,fader_map,5
mixer,cross_fade,{for,255,0,15,1000}
+$bar,mixer,cross_fade3,{for,200,0,5,4000}
+$bar,nop
+$bar,fader2,mapalfa
mixer,fader2_map,9
mixer,cross_fade2,{for,0,255,5,4000}
+$bar,nop
+$bar,mixer,cross_fade2,{for,255,0,5,4000}
+$bar,nop
+$bar,mixer,brightness,{for,64,127,4,2000}
+$bar,mixer,brightness,{for,127,64,4,2000}

# The picture bank through the sections: a picture a few bars, keys as a player would press them.
00:00:08.000,state,down,pic,rings.tga
state,up,pic,swirl.gif
state,up,rot_size,40
00:00:12.000,state,down,pic,tower.jpg
state,down,pos_y,0.2
# The grey moss without its red, so that the hue turn makes it green behind the violet swirl; the
# key J gives it back its red with the dunes.
00:00:16.000,state,down,pic,moss.tga
state,down,red_off
00:00:20.000,state,down,pic,dunes.jpg
key_down,down,j
state,down,color_cut,7
state,down,color_cut_type,0
state,down,scale_anim_min,0
state,down,scale_anim_time,4000
state,down,scale_anim,1
key_down,up,lctrl-e
00:00:24.000,key_down,up,lalt-w
key_down,down,1
state,down,fire
00:00:28.000,key_down,down,w
00:00:32.000,key_down,up,lalt-w
state,up,color_cut,5
state,right,pic,ember.tga
00:00:36.000,key_down,up,0
state,up,color_cut,7
state,up,rand_size,16
00:00:40.000,key_down,down,e
state,down,blur,120
state,down,flash
00:00:41.000,key_down,down,r
00:00:44.000,state,down,pic,aurora.tga
key_down,right,lctrl-e
state,right,blur,100
00:00:48.000,state,down,pic,swirl.gif
state,down,rot_size,40
state,down,blur,64
00:00:56.000,state,down,color_cut_type,2
00:00:58.000,key_down,down,b
00:01:04.000,state,master,pic,rings.tga
state,master,color_cut_type,0
00:01:12.000,state,down,pic,dunes.jpg
state,down,rot_size,60
00:01:20.000,state,all,blur,126

# Full, bars 12-15 on "right": the 3D model viewer while the second fader's wipes show it. The cube
# turns into the twisted cube every bar, textured with the "down" channel's picture and pulled by the
# spectrum, around a pulsing torus in the aurora picture; merge lines join their like vertices. From
# bar 14 the cube twists as well. Back to the picture bank before the next wipe.
00:00:24.000,source,right,vq-3d
state,right,model,3dview\cube.3d
state,right,pos_z,2200
state,right,rot_xadd,7000
state,right,rot_yadd,5000
state,right,model_tmap,1
state,right,model_txt,-1
state,right,model_alfa,80
state,right,fft_distort,1
state,right,distort_level,1
state,right,distort_component,2
state,right,distort_dir,2
state,right,model2,3dview\torus.3d
state,right,model2_on,1
state,right,model2_dots,1
state,right,model2_tmap,1
state,right,model2_txt,pictures\dalmor\aurora.tga
state,right,pos_z2,2200
state,right,rot_xadd2,-9000
state,right,rot_zadd2,6000
state,right,col2_r,255
state,right,col2_g,150
state,right,col2_b,40
state,right,obj2_morph_type,1
state,right,obj2_morph_speed,1000
state,right,obj2_morph,1
state,right,merge_on,1
state,right,merge_skip,3
state,right,merge_alfa,90
state,right,show_effect_obj1_time,1500
state,right,show_effect_obj1,1
00:00:28.000,state,right,obj_morph_type,0
state,right,obj_morph_level,400
state,right,obj_morph,1
00:00:31.900,source,right,picblur
state,right,pic,comet.jpg
state,right,rot_size,40

# Posteffects on the channels, each chain light enough to stay well inside a frame: the aurora
# mirrored on "up" from bar 2, the dunes twirled on "down" until the groove, whose pictures the offset
# map bends, with a hue turn from bar 8; in the break a soft blur and a paler colour on "down" while
# barok leaves feedback trails on "up"; the kaleidoscope through the peak's first half and grey in its
# second; all back to their defaults before the outro.
00:00:04.000,posteffect,up,mirror_hor,on
posteffect,down,twirl,40
00:00:08.000,posteffect,down,twirl,off
posteffect,down,offset,on
posteffect,down,offset_map,0
posteffect,down,offset_level,170
00:00:16.000,posteffect,down,hue,96
00:00:20.000,posteffect,up,mirror_hor,off
00:00:24.000,posteffect,down,offset,off
posteffect,down,hue,off
00:00:40.500,posteffect,down,blur,2
posteffect,down,saturation,24
posteffect,up,feedback,200,cross
00:00:48.000,posteffect,down,blur,off
posteffect,down,saturation,off
posteffect,up,feedback,off
posteffect,down,kaleido,160,v1
posteffect,down,kaleido_rot,10
00:01:04.000,posteffect,down,kaleido,off
posteffect,down,gray,on
00:01:12.000,posteffect,down,reset
posteffect,up,reset

# Barok on "up" from the break: its white branches grow in while the break keeps "up" a quarter in
# the mix; the peak's wipes show it whole, zooming with its spectrum lines (the zoom then held), its
# spread paused and resumed, and a flash of grey wedges as each wipe opens onto it.
00:00:40.000,source,up,barok
00:00:48.000,state,up,zoom
state,up,fft_scale,48
00:00:49.000,state,up,flash
00:00:50.500,state,up,zoom_pause
00:00:52.000,state,up,scale
00:00:53.000,state,up,flash
00:00:54.000,state,up,scale_pause,1
00:00:58.000,state,up,scale_pause,0
00:00:59.000,state,up,flash
# Grass takes "up" while only "down" shows; the outro's fader brings it in with its band still opening
# and the blades growing, and the credits come up step by step (none in the skipped second).
00:01:12.000,source,up,grass
00:01:20.000,state,up,credits,1
+300,state,up,credits,2
+300,state,up,credits,3
+300,state,up,credits,4
+300,state,up,credits,5
+300,state,up,credits,6
+300,state,up,credits,7
+300,state,up,credits,8
+300,state,up,credits,9
+300,state,up,credits,10
+300,state,up,credits,11
+300,state,up,credits,12
+300,state,up,credits,13
+300,state,up,credits,14
00:01:25.000,state,up,credits,15
+300,state,up,credits,16
+300,state,up,credits,17
+300,state,up,credits,18

# Outro, bars 40-43 and the tail: the fader brings in "up" with the credits, then all fades to black.
00:01:20.000,log,show: outro
00:01:26.000,fx_overlay,3500-1000-0,100-0,fade,0
# Bars 26-29 on "up": the show's own combos. Three are marked for the channel's autochange, which
# morphs from one to the next every two seconds, back and forth; the first change selects a combo by
# its number. The channel morphs back to the defaults at bar 30.
00:00:52.000,combo,up,apply,0,1
combo,up,apply,1,1
combo,up,apply,3,1
combo,up,autochange_time,2
combo,up,autochange_mode,pingpong
combo,up,autochange_fade,on
combo,up,select,1
combo,up,autochange,on
00:00:59.000,combo,up,autochange,off
combo,up,select,def

# A second of the outro is skipped; the music starts again where the clock went.
00:01:24.000,goto,+1000
00:01:24.500,log,show: skipped
00:01:25.000,music,quelb.mp3
00:01:20.000,nop
fader,cross
mixer,cross_fade,{for,0,255,15,3000}
# The logo show over the last bars, after the fade: it takes the whole picture, then gives it back.
00:01:27.000,morvax
00:01:29.500,morvax
00:01:30.000,log,show: end
end
