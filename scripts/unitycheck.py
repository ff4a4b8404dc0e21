# The comparison behind scripts/unitycheck: builds the objects it needs in
# <out>/alone and <out>/unit, then compares them function by function.
import glob, os, re, struct, subprocess, sys

out, jobs = sys.argv[1], sys.argv[2]
alone, unit = out + '/alone', out + '/unit'

# Each unit and the sources it includes, from the generated unity files.
members = {}   # source path -> unit object (relative to the unit build)
for cxx in sorted(glob.glob(unit + '/tests/CMakeFiles/*/Unity/unity_*_cxx.cxx')):
    obj = os.path.relpath(cxx, unit) + '.o'
    for line in open(cxx):
        m = re.match(r'#include "(.*)"', line)
        if m:
            members[m.group(1)] = obj
ninja = open(alone + '/build.ninja').read()
aloneobj = {}
for src in members:
    m = re.search(r'^build (tests/CMakeFiles/test_[a-z0-9_]+\.dir/' + re.escape(os.path.relpath(src, 'tests'))
                  + r'\.o):', ninja, re.M)
    if not m:
        sys.exit('unitycheck: no object for ' + src)
    aloneobj[src] = m.group(1)

def build(where, targets):
    subprocess.run(['ninja', '-C', where, '-j', jobs] + sorted(set(targets)), check=True,
                   stdout=subprocess.DEVNULL)
build(unit, members.values())
build(alone, aloneobj.values())

def relocs(obj):
    text = subprocess.run(['readelf', '-rW', obj], capture_output=True, text=True, check=True).stdout
    secs, cur = {}, None
    for line in text.splitlines():
        m = re.match(r"Relocation section '\.rela(\.[^']+)' ", line)
        if m:
            cur = m.group(1)
            secs.setdefault(cur, [])
            continue
        f = line.split(None, 4)
        if cur is None or len(f) < 5 or not re.match(r'^[0-9a-f]+$', f[0]):
            continue
        name = f[4].split(' + ')[0].split(' - ')[0].strip()
        # String literals and unnamed enumerations are numbered per unit.
        secs[cur].append(re.sub(r'\._anon_\d+', '._anon_', re.sub(r'\.LC\d+', '.LC', name)))
    return {k: sorted(v) for k, v in secs.items()}

def sections(obj):
    d = open(obj, 'rb').read()
    shoff, = struct.unpack_from('<Q', d, 0x28)
    size, num, strndx = struct.unpack_from('<HHH', d, 0x3A)
    # A unit of sixteen sources, a section per function, can hold more than
    # 65279 sections: the real count and the names' section then stand in
    # the first section header.
    first = struct.unpack_from('<IIQQQQIIQQ', d, shoff)
    if num == 0:
        num = first[5]
    if strndx == 0xffff:
        strndx = first[6]
    hdrs = [struct.unpack_from('<IIQQQQIIQQ', d, shoff + i * size) for i in range(num)]
    strs = hdrs[strndx][4]
    res = {}
    for h in hdrs:
        name = d[strs + h[0]: d.index(b'\0', strs + h[0])].decode()
        res[name] = b'%d' % h[5] if h[1] == 8 else d[h[4]: h[4] + h[5]]
    return res

# Only what the source defines for itself is compared: its tests, what lies in
# its file-local namespace, and its own constants. Shared instantiations of
# library and standard templates are one copy per unit either way, and the
# static initialisers and destructor thunks are numbered per unit.
own = re.compile(r'_GLOBAL__N_1|Test8TestBody|^\.rodata\._ZN\w+L')
skip = re.compile(r'_GLOBAL__sub_I_|__static_initialization_and_destruction|__tcf_|_ZTV|_ZTI|_ZTS|\._anon_\d')
cache = {}
bad = []
for src in sorted(members):
    uo = members[src]
    if uo not in cache:
        cache[uo] = (relocs(unit + '/' + uo), sections(unit + '/' + uo))
    ur, us = cache[uo]
    ar, as_ = relocs(alone + '/' + aloneobj[src]), sections(alone + '/' + aloneobj[src])
    why = None
    for k, v in as_.items():
        if not re.match(r'\.(text|rodata|data|bss)\.', k) or not own.search(k) or skip.search(k):
            continue
        if k not in us:
            why = 'missing ' + k
        elif us[k] != v:
            why = 'bytes differ in ' + k
        elif ar.get(k, []) != ur.get(k, []):
            why = 'references differ in ' + k
        if why:
            break
    if why:
        bad.append(src)
        print('%s: %s' % (os.path.relpath(src), why))
if bad:
    print('unitycheck: %d sources mean something else in a shared unit; list them in tests/unity-apart.txt'
          % len(bad))
    sys.exit(1)
print('unitycheck: the %d sources in shared units compile to the same functions as alone' % len(members))
