#!/usr/bin/env python3
# Draws the three blank report forms of resources/slips/ (run it after changing a form; the
# SVG files it writes are committed).
# Generates the three blank forms. Coordinates are pixels of the form's own 1650 x 975 bitmap.
import math, os
OUT=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'resources', 'slips')
W,H=1650,975
INK='#2b2f33'; RULE='#5a6068'; LIGHT='#c9cdd2'; BAND='#eef0f2'; SHADE='#f4f5f6'
FONT='Verdana'
def rnd(x):
    f=math.floor(x); d=x-f
    if d>0.5: return f+1
    if d<0.5: return f
    return f if f%2==0 else f+1
import struct
def fl(x): return struct.unpack('f',struct.pack('f',x))[0]
def RX(fr): return rnd(W*fl(fr))
def RY(fr): return rnd(H*fl(fr))

class Svg:
    def __init__(s,title):
        s.parts=[]; s.title=title
    def rect(s,x,y,w,h,id=None,fill='none',stroke=RULE,sw=2):
        i=f' id="{id}"' if id else ''
        s.parts.append(f'<rect{i} x="{x}" y="{y}" width="{w}" height="{h}" fill="{fill}" stroke="{stroke}" stroke-width="{sw}"/>')
    def box(s,id,x0,y0,x1,y1,fill='#ffffff',sw=2):
        s.rect(x0,y0,x1-x0,y1-y0,id=id,fill=fill,sw=sw)
    def line(s,x0,y0,x1,y1,stroke=RULE,sw=2,dash=None):
        d=f' stroke-dasharray="{dash}"' if dash else ''
        s.parts.append(f'<line x1="{x0}" y1="{y0}" x2="{x1}" y2="{y1}" stroke="{stroke}" stroke-width="{sw}"{d}/>')
    def text(s,x,y,t,size=24,weight='normal',anchor='start',fill=INK,style='normal'):
        t=t.replace('&','&amp;')
        s.parts.append(f'<text x="{x}" y="{y}" font-family="{FONT}" font-size="{size}" font-weight="{weight}" font-style="{style}" text-anchor="{anchor}" fill="{fill}">{t}</text>')
    def out(s,path):
        body='\n  '.join(s.parts)
        open(path,'w').write(f'''<?xml version="1.0" encoding="UTF-8"?>
<!-- {s.title}: a blank form of Tallyvane's own design. Units are pixels of the form's
     1650 x 975 bitmap (5.5 x 3.25 inches at 300 dpi); every box that receives a value has an id
     naming its field. -->
<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" width="5.5in" height="3.25in" viewBox="0 0 {W} {H}">
  <rect x="0" y="0" width="{W}" height="{H}" fill="#ffffff" stroke="none"/>
  {body}
</svg>
''')

# ---------------------------------------------------------------- older form, a line per day
s=Svg('Service Report, day by day')
L,R=24,1626
s.text(L+6,71,'Name',24,'bold')
s.box('box-name',200,24,1180,96)
s.text(1192,71,'Month',24,'bold')
s.box('box-month',1300,24,R,96)
cols=[L,88,292,547,754,996,1237,1444,R]
caps=[('No.',),('Date',),('Books',),('Brochures',),('Hours',),('Magazines',),('Return','visits'),('Studies',)]
top=108
rows=[RY(f)-8 for f in (0.2358,0.2972,0.3586,0.4200,0.4814,0.5428,0.6042,0.6656,0.7270,0.7884)]
rows.append(rows[-1]+60)
head=rows[0]
s.rect(L,top,R-L,head-top,fill=BAND,stroke='none')
for i,c in enumerate(caps):
    cx=(cols[i]+cols[i+1])/2
    if len(c)==1: s.text(cx,top+(head-top)/2+9,c[0],24 if i else 20,'bold','middle')
    else:
        s.text(cx,top+(head-top)/2-6,c[0],24,'bold','middle'); s.text(cx,top+(head-top)/2+24,c[1],24,'bold','middle')
# shaded studies column on the day lines: studies are counted for the month only
s.rect(cols[7],head,R-cols[7],rows[-1]-head,fill=SHADE,stroke='none')
names=['date','books','brochures','hours','magazines','returnvisits']
for k in range(10):
    y0,y1=rows[k],rows[k+1]
    s.text((cols[0]+cols[1])/2,(y0+y1)/2+8,str(k+1),20,'normal','middle','#8a9097')
    for j,n in enumerate(names):
        s.rect(cols[j+1],y0,cols[j+2]-cols[j+1],y1-y0,id=f'box-day{k+1}-{n}',stroke='none')
    s.line(L,y1,R,y1,LIGHT if k<9 else RULE,2 if k<9 else 2)
for x in cols[1:-1]:
    s.line(x,top,x,rows[-1],RULE,2)
# totals line, set off by a double rule
ty0,ty1=rows[-1]+7,rows[-1]+69
s.line(L,ty0-2,R,ty0-2,RULE,2)
s.rect(L,ty0,cols[2]-L,ty1-ty0,fill=BAND,stroke='none')
s.text(cols[2]-14,(ty0+ty1)/2+9,'Month total',24,'bold','end')
for j,n in enumerate(['books','brochures','hours','magazines','returnvisits','studies']):
    s.box(f'box-total-{n}',cols[j+2],ty0,cols[j+3],ty1,sw=2)
s.rect(L,top,R-L,ty1-top,stroke=INK,sw=3)
s.line(L,head,R,head,INK,3)
# foot: title and note strip
s.text(L+6,948,'SERVICE REPORT',30,'bold')
s.text(L+320,948,'day by day',22,'normal','start','#6b7178','italic')
s.box('box-note',645,902,R,962,fill='#ffffff',sw=1)
s.out(OUT+'/service-report-2013.svg')

# ---------------------------------------------------------------- newer form, month totals
s=Svg('Service Report, month totals')
L,R=40,1610
s.text(L,82,'SERVICE REPORT',44,'bold')
s.text(R,82,'Monthly totals',26,'normal','end','#6b7178','italic')
s.line(L,104,R,104,INK,4)
s.text(L,176,'Name',26,'bold')
s.box('box-name',428,130,R,197)
s.text(L,243,'Month',26,'bold')
s.box('box-month',428,200,948,265)
rowsN=[331+67*i for i in range(6)]
s.rect(L,286,R-L,rowsN[0]-286,fill=BAND,stroke='none')
s.text(L+16,318,'For the month',24,'bold')
s.text((1265+R)/2,318,'Total',24,'bold','middle')
labels=['Publications placed (books, brochures, tracts, magazines)','Video showings','Hours','Return visits','Different studies conducted']
ids=['box-placements','box-videos','box-hours','box-returnvisits','box-studies']
for i,(lab,id) in enumerate(zip(labels,ids)):
    y0,y1=rowsN[i],rowsN[i+1]
    s.text(L+16,(y0+y1)/2+9,lab,26)
    s.box(id,1265,y0,R,y1,sw=2)
    if i<4: s.line(L,y1,1265,y1,LIGHT,2)
s.rect(L,286,R-L,rowsN[-1]-286,stroke=INK,sw=3)
s.line(L,rowsN[0],R,rowsN[0],INK,3)
s.rect(L,688,R-L,196,stroke=RULE,sw=2)
s.text(L+14,718,'Remarks',22,'bold','start','#6b7178')
for y in (770,826):
    s.line(L+14,y,R-14,y,LIGHT,2)
s.text(L,944,'Hand in after the end of the month.',22,'normal','start','#6b7178','italic')
s.box('box-note',645,902,R,962,fill='#ffffff',sw=1)
s.out(OUT+'/service-report-2015.svg')

# ---------------------------------------------------------------- study report
s=Svg('Study Report')
L,R=40,1610
s.text(L,82,'STUDY REPORT',44,'bold')
s.text(R,82,'One slip for each study',26,'normal','end','#6b7178','italic')
s.line(L,104,R,104,INK,4)
s.text(L,214,'Study',26,'bold')
s.box('box-study',188,166,1100,238)
s.text(1112,214,'Month',26,'bold')
s.box('box-month',1238,166,R,238)
s.text(L,302,'Address',26,'bold')
s.box('box-address',225,254,R,324)
s.text(L,381,'Conducted',26,'bold')
s.box('box-check',306,337,373,404,sw=3)
s.text(400,372,'regularly during the month',24,'normal','start','#6b7178','italic')
s.text(L,438,'When held',26,'bold')
s.box('box-heldwhen',388,392,R,456)
s.text(L,502,'Publication',26,'bold')
s.box('box-publication',398,460,R,524)
s.text(L,593,'Times held this month',26,'bold')
s.box('box-timesheld',615,546,815,614)
s.rect(L,636,R-L,146,stroke=RULE,sw=2)
s.text(L+14,666,'Remarks',22,'bold','start','#6b7178')
s.line(L+14,724,R-14,724,LIGHT,2)
s.text(L,844,'Reported by',26,'bold')
s.box('box-username',678,798,R,866)
s.text(L,944,'Keep a copy for your own records.',22,'normal','start','#6b7178','italic')
s.out(OUT+'/study-report-1979.svg')
