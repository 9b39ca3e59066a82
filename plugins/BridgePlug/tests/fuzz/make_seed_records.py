# Writes the seed corpus of BridgeRecordFuzz: model records as the companion writes them.
# python3 make_seed_records.py corpus
import struct, sys, os
out = sys.argv[1]
def s(t): b=t.encode(); return struct.pack('<i', len(b)) + b
def i(v): return struct.pack('<i', v)
def f(v): return struct.pack('<f', v)
def mat(name, folder, file):
    return b'm'+s(name)+b'c'+f(.5)+f(.25)+f(1)+s(folder)+s(file)+b's'+f(1)+f(1)+f(1)+b'g'+f(20)+b't'+f(0)+b'b'+f(0)+s('')+s('')
def rec(name, pts, uvs, mats, faces, parent=''):
    r = s(name)+i(len(pts))+b''.join(f(c) for p in pts for c in p)
    r += i(len(uvs))+b''.join(f(c) for u in uvs for c in u)
    r += i(len(mats))+b''.join(mats)
    r += i(len(faces))
    for tag, m, corners in faces:
        r += tag + i(m)
        if tag == b'P': r += i(len(corners))
        for c in corners: r += i(c)+i(0)+i(0)
    return r + s(parent)
tri = rec('a', [(0,0,0),(1,0,0),(0,1,0)], [(0,0)], [], [(b'T',-1,[0,1,2])])
assert len(tri) == 110
sq = [(0,0,0),(1,0,0),(1,1,0),(0,1,0)]
quad = rec('quad', sq, [(0,0)], [], [(b'Q',-1,[0,1,2,3])])
pent = rec('pentagon', sq+[(.5,1.5,0)], [(0,0)], [], [(b'P',-1,[0,1,2,4,3])], 'group')
tex = rec('skin', [(0,0,0),(1,0,0),(0,1,0)], [(0,0),(1,0),(0,1)], [mat('skin','/textures','skin.png')], [(b'T',0,[0,1,2])])
xface = rec('x', [(0,0,0)], [], [], [(b'X',3,[])])
os.makedirs(out, exist_ok=True)
for name, data in [('triangle',tri),('quad',quad),('pentagon',pent),('textured-material',tex),('x-face',xface),
                   ('refused-point-index', tri[:-16] + i(3) + i(0) + i(0) + s('')),
                   ('refused-p-count', rec('p',[],[],[],[]) [:-8] + i(1) + b'P' + i(-1) + i(2**31-1) + s(''))]:
    open(os.path.join(out, name), 'wb').write(data)
