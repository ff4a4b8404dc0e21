#!/bin/bash
# The GUI theme the program opens from its data folder is made by the
# build: every frame, the title plate and the bars, as pictures that load.
set -u
source "$(dirname "$0")/../progsandbox.bash"
data="$(dirname "$prog")/data"
for t in guiborder guiborder_thin guititle guiborder2 guiborder3 guiborder4 guiborder6 guiborder9 guiborder10 \
    guibar guisbar guibar_dark guihbar; do
    f="$data/$t.tga"
    [ -s "$f" ] || { fail "$t.tga is missing from $data"; continue; }
    # An uncompressed 32-bit tga: type 2, 32 bits a pixel.
    [ "$(od -An -tu1 -j2 -N1 "$f" | tr -d ' ')" = 2 ] || fail "$t.tga is not an uncompressed tga"
    [ "$(od -An -tu1 -j16 -N1 "$f" | tr -d ' ')" = 32 ] || fail "$t.tga has no alpha"
done
echo "$fails failed"
[ "$fails" = 0 ]
