# Turns every text file named in FILES into a byte array of one generated
# C++ source, so the program carries its built-in game data with it.
# Called as: cmake -DOUT=<file.cpp> -DFILES=<a;b;c> -DROOT=<dir> -P embed.cmake
set(body "// Generated at build time from data/; do not edit.\n#include \"data/builtin.h\"\n#include <cstring>\nnamespace {\n")
set(table "")
set(i 0)
foreach(f ${FILES})
  file(READ ${f} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," hex "${hex}")
  file(RELATIVE_PATH rel ${ROOT} ${f})
  string(APPEND body "const unsigned char d${i}[] = {${hex}0x00};\n")
  string(APPEND table "    {\"${rel}\", reinterpret_cast<const char *>(d${i}), sizeof d${i} - 1},\n")
  math(EXPR i "${i}+1")
endforeach()
string(APPEND body "struct entry { const char *name; const char *text; unsigned long len; };\nconst entry entries[] = {\n${table}    {nullptr, nullptr, 0}};\n}\n")
string(APPEND body "const char *builtin_data(const char *name, unsigned long *len)\n{\n    for (const entry *e = entries; e->name; e++)\n        if (!std::strcmp(e->name, name)) { if (len) *len = e->len; return e->text; }\n    if (len) *len = 0;\n    return nullptr;\n}\n")
string(APPEND body "const char *builtin_name(int i)\n{\n    if (i < 0 || i >= ${i}) return nullptr;\n    return entries[i].name;\n}\n")
file(WRITE ${OUT}.tmp "${body}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
