/*
 * Recognises TGA, SGI, PNG and JPEG headers, and decodes the first three into RGBA32 or 16-bit
 * pixels. A loader reads the whole file, has the header parsed, checks with imgdatafits that the
 * claimed size is plausible for the file length, and only then allocates and decodes. The file
 * buffer is freed before returning, and the pixels pass to the caller, to be released with myfree.
 * Decoded pictures hold their bottom row first, so PNG and top-first TGA data are flipped. JPEG
 * files are only identified and measured.
 */
#include "media/image/imgfile.h"

#include <lodepng.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "media/image/pixops.h"
#include "runtime/fileops.h"
#include "runtime/heap.h"
#include "runtime/log.h"

namespace {

// Larger sides are refused as a sign of a wrong or damaged header, since TGA is recognised by
// plausible fields alone.
constexpr int tgamaxside = 30000;
// Where the data after an SGI header starts: the row offset table when compressed, otherwise the
// pixels.
constexpr int sgihead = 512;
constexpr uint8_t pngsig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// SGI, PNG and JPEG store the high byte first, TGA the low byte first. The bytes 0x01 0xDA read
// 474 here, the SGI magic number.
int be16(const uint8_t *p) { return (p[0] << 8) | p[1]; }
uint32_t be32(const uint8_t *p)
{
    // Widened to unsigned before shifting, since a byte of 128 or more moved up 24 bits does not
    // fit an int.
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}
int le16(const uint8_t *p) { return p[0] | (p[1] << 8); }

// 65535 x 65535, which an SGI header can claim, is over four thousand million and needs the 64-bit
// product.
long long pixelcount(int w, int h) { return static_cast<long long>(w) * h; }

// Reads up to n bytes of the head of a file; -1 when it cannot be opened.
long long readhead(const char *path, uint8_t *buf, long long n)
{
    FILE *f = path ? openregular(path) : nullptr;
    if (!f) return -1;
    // A short file gives fewer bytes than asked and an empty one gives 0, so callers must go by
    // the count returned.
    const long long got = static_cast<long long>(std::fread(buf, 1, static_cast<size_t>(n), f));
    std::fclose(f);
    return got;
}

// The whole file with its own length, or null with the log line a missing
// file gets: the loaders run on worker threads, where a missing picture must
// not end the program.
uint8_t *readimage(const char *name, long long *len)
{
    auto *data = static_cast<uint8_t *>(tryloadmalloclen(name, len));
    if (!data) mess("failed to load: '%s'\n", name ? name : "");
    return data;
}

uint8_t *newpixels(int w, int h, int bytes)
{
    const long long n = pixelcount(w, h) * bytes;
    // A picture with a zero side still asks for one byte, so that null can stand for a failed
    // allocation.
    return static_cast<uint8_t *>(trymalloc(n > 0 ? n : 1));
}

// The 32-bit rule of every loader: an image with its own transparency gets
// only the colour part of the mode, an opaque one the whole mode.
void applymode(uint8_t *img, int w, int h, int mode, bool keepsalpha)
{
    if (keepsalpha) pixmodecol32(img, w, h, mode);
    else if (mode != 0) pixmode32(img, w, h, mode);
}

// Feeds decoded tga pixels in file order to put(index, b, g, r, a); false
// when the data ends before every pixel is there.
template <typename Put>
bool tgapixels(const uint8_t *px, const uint8_t *end, int rle, int bpp, long long count, Put put)
{
    long long i = 0;
    while (i < count) {
        if (!rle) {
            if (end - px < bpp) return false;
            put(i++, px);
            px += bpp;
            continue;
        }
        if (px >= end) return false;
        const int head = *px++;
        // The low seven bits hold the length less one: 0x83 repeats the next pixel 4 times, and
        // 0x03 is followed by 4 separate pixels.
        const long long n = (head & 0x7F) + 1;
        if (head & 0x80) {
            if (end - px < bpp) return false;
            // A run may reach past the last pixel; the surplus is dropped so that put never gets
            // an index beyond count.
            for (long long k = 0; k < n && i < count; k++) put(i++, px);
            px += bpp;
        } else {
            for (long long k = 0; k < n; k++) {
                // Tested for each pixel of the packet, including those past count, so a packet cut
                // short by the end of the data fails even when the picture is already full.
                if (end - px < bpp) return false;
                if (i < count) put(i++, px);
                px += bpp;
            }
        }
    }
    return true;
}

// Fewest bytes pixel data of this kind can take for count pixels.
long long tgaleast(int rle, int bpp, long long count)
{
    if (!rle) return count * bpp;
    // The best case is a run packet of 1 + bpp bytes for every 128 pixels: 1000 pixels of 3 bytes
    // need at least 8 packets, or 32 bytes.
    return (count + 127) / 128 * (1 + bpp);
}

}  // namespace

// Returns the TGA type, 2 for plain or 10 for run-length data, with 3200 added for 32-bit pixels,
// or -1. Callers take the code apart again with > 3200 and % 3200. The size is already stored when
// a later test refuses the file, so it counts only with a positive code.
int tgainfo(const uint8_t *data, long long len, int *w, int *h, const uint8_t **pixels, int *bottomfirst)
{
    // The fixed header takes 18 bytes, and the fields up to data[17] are read below.
    if (len <= 17) {
        dbg("tgainfo: file too short\n");
        return -1;
    }
    if (data[1] > 1) {
        dbg2("tgainfo: no tga\n");
        return -1;
    }
    if (data[1] == 1) {
        dbg("tgainfo: col info not supported\n");
        return -1;
    }
    const int type = data[2];
    if (type != 2 && type != 10) {
        dbg("tgainfo: unsup tga type\n");
        return -1;
    }
    *w = le16(data + 12);
    *h = le16(data + 14);
    if (*w > tgamaxside || *h > tgamaxside) {
        dbg("tgainfo: bad size w%d h%d\n", *w, *h);
        return -1;
    }
    const int bits = data[16];
    if (bits != 24 && bits != 32) {
        dbg("tgainfo: not 24/32-bit\n");
        return -1;
    }
    // The header is followed by an id text of data[0] bytes. The pointer may lie past the end of
    // the data, so callers compare it with the end before reading.
    if (pixels) *pixels = data + 18 + data[0];
    // Bit 0x20 of the descriptor marks a picture stored top row first.
    if (bottomfirst) *bottomfirst = (data[17] & 0x20) ? 0 : 1;
    return bits == 32 ? type + 3200 : type;
}

// dst must hold width * height * 4 bytes, so the caller gets the size from tgainfo first. Returns
// the tgainfo code, or 0 for a 32-bit picture whose pixels are all opaque, or -1. Success is
// therefore any value not below 0.
int tga2rgba32(const uint8_t *data, long long len, uint8_t *dst, int mode, int *w, int *h)
{
    const uint8_t *px = nullptr;
    int bottomfirst = 1;
    const int code = tgainfo(data, len, w, h, &px, &bottomfirst);
    dbg2("tga2rgba32 alphamode %d tgatype %d (%dx%d) tgalen%lld\n", mode, code, *w, *h, len);
    if (code < 0) return -1;
    const int bpp = code > 3200 ? 4 : 3, rle = (code % 3200) == 10;
    const long long count = pixelcount(*w, *h);
    const uint8_t *end = data + len;
    // Refuses hopeless data before decoding starts. Run-length data can pass this lower bound and
    // still end early, which tgapixels reports.
    if (px > end || end - px < tgaleast(rle, bpp, count)) {
        mess("*** TGA data truncated\n");
        return -1;
    }
    bool seethrough = false;
    const bool ok = tgapixels(px, end, rle, bpp, count, [&](long long i, const uint8_t *p) {
        uint8_t *o = dst + i * 4;
        // TGA stores blue, green, red.
        o[0] = p[2], o[1] = p[1], o[2] = p[0];
        o[3] = bpp == 4 ? p[3] : 255;
        // An alpha channel being present does not mean it is used, so the choice of mode handling
        // waits until the pixels have been seen.
        if (o[3] < 255) seethrough = true;
    });
    if (!ok) {
        mess("*** TGA data truncated\n");
        return -1;
    }
    int result = code;
    if (seethrough) {
        pixmodecol32(dst, *w, *h, mode);
    } else {
        if (bpp == 4) result = 0;
        if (mode != 0) pixmode32(dst, *w, *h, mode);
    }
    if (!bottomfirst) flipimg32(dst, *w, *h);
    return result;
}

int tga2raw16(const uint8_t *data, long long len, uint16_t *dst, int *w, int *h, int dither, int rgb15)
{
    dbg2("tga2raw16 tgaadr%p dstadr%p dither%d rgb15%d\n", static_cast<const void *>(data),
         static_cast<void *>(dst), dither, rgb15);
    const uint8_t *px = nullptr;
    int bottomfirst = 1;
    const int code = tgainfo(data, len, w, h, &px, &bottomfirst);
    if (code < 0) {
        dbg("tga2raw16: unsupported tga type (%d)\n", code);
        return -1;
    }
    const int bpp = code > 3200 ? 4 : 3, rle = (code % 3200) == 10;
    const long long count = pixelcount(*w, *h);
    const uint8_t *end = data + len;
    if (px > end || end - px < tgaleast(rle, bpp, count)) {
        mess("*** TGA data truncated\n");
        return -1;
    }
    const int width = *w;
    const bool ok = tgapixels(px, end, rle, bpp, count, [&](long long i, const uint8_t *p) {
        // The position goes to pack16 along with the dither setting. It counts rows in file order,
        // as flipping comes after packing.
        const int x = static_cast<int>(i % width), y = static_cast<int>(i / width);
        // Fully transparent pixels become black, whatever colour the file keeps under them.
        if (bpp == 4 && p[3] == 0) dst[i] = pack16(x, y, 0, 0, 0, dither, rgb15);
        else dst[i] = pack16(x, y, p[2], p[1], p[0], dither, rgb15);
    });
    if (!ok) {
        mess("*** TGA data truncated\n");
        return -1;
    }
    if (!bottomfirst) flipimg16(dst, *w, *h);
    return code;
}

// Returns the channel count, 3 or 4. -1 means not an SGI file, so callers may try other formats;
// -2 means an SGI file of a kind not handled here, and trying on is pointless.
int sgiinfo(const uint8_t *data, long long len, int *w, int *h, int *storage)
{
    if (len <= 11) {
        dbg2("Too small for sgi pic\n");
        return -1;
    }
    const int magic = be16(data);
    if (magic != 474) {
        dbg2("Not a sgi pic, %d\n", magic);
        return -1;
    }
    *storage = data[2];
    *w = be16(data + 6);
    *h = be16(data + 8);
    const int bpc = data[3], dim = be16(data + 4), channels = be16(data + 10);
    if (*storage != 0 && *storage != 1) {
        dbg("sgi: unknown compression %d\n", *storage);
        return -2;
    }
    if (bpc != 1) {
        dbg("sgi: bad bpc %d\n", bpc);
        return -2;
    }
    if (dim != 3) {
        dbg("sgi: bad dim %d\n", dim);
        return -2;
    }
    // With empty pictures refused here, the SGI decoder can count on at least one pixel.
    if (*w == 0 || *h == 0) {
        dbg("sgi: empty pic\n");
        return -2;
    }
    if (channels != 3 && channels != 4) {
        dbg("sgi: channels %d\n", channels);
        return -2;
    }
    return channels;
}

namespace {

// One run-length row of one channel into byte c of the row's pixels; false
// for a row that runs past the data or past the row's width.
bool sgirow(const uint8_t *data, long long len, long long off, uint8_t *row, int w, int c)
{
    int x = 0;
    for (;;) {
        // Each read is preceded by a test against the length, because the offsets and counts come
        // from the file.
        if (off >= len) {
            mess("SGI: bad data\n");
            return false;
        }
        const int b = data[off++];
        // A zero count ends the row. A row that ends early keeps the zeros sgi2rgba32 put there.
        if (b == 0) return true;
        const int n = b & 0x7F;
        // Keeps a run from spilling into the next row or past the end of the image.
        if (x + n > w) {
            mess((b & 0x80) ? "SGI: bad data\n" : "SGI: bad run\n");
            return false;
        }
        // The flag is the reverse of TGA's: 0x85 is followed by 5 separate bytes, while 0x05
        // repeats one byte 5 times. The length is stored as it is, without the added one.
        if (b & 0x80) {
            if (len - off < n) {
                mess("SGI: bad data\n");
                return false;
            }
            // A row holds one channel only, so successive values go to every fourth byte of the
            // output.
            for (int k = 0; k < n; k++) row[(x++) * 4 + c] = data[off++];
        } else {
            if (off >= len) {
                mess("SGI: bad run\n");
                return false;
            }
            const uint8_t v = data[off++];
            for (int k = 0; k < n; k++) row[(x++) * 4 + c] = v;
        }
    }
}

}  // namespace

// dst must hold width * height * 4 bytes. w and h are written only on success, since the size is
// kept in locals until then. Header errors pass on the code of sgiinfo, and damaged data gives -3.
int sgi2rgba32(const uint8_t *data, long long len, uint8_t *dst, int mode, int *w, int *h)
{
    int storage = 0, sw = 0, sh = 0;
    const int channels = sgiinfo(data, len, &sw, &sh, &storage);
    if (channels < 0) return channels;
    dbg2("SGI %dx%dx%d compr%d\n", sw, sh, channels, storage);
    const long long count = pixelcount(sw, sh);
    std::memset(dst, 0, static_cast<size_t>(count) * 4);
    if (storage == 1) {
        // The table has one 4-byte offset for each row of each channel and must be wholly present
        // before it is read.
        if (len < sgihead + 4LL * channels * sh) {
            mess("***** SGI data truncated\n");
            return -3;
        }
        for (int c = 0; c < channels; c++)
            for (int y = 0; y < sh; y++) {
                // All rows of one channel come before the next channel. For 100 rows, channel 1
                // row 5 is entry 105, at byte 512 + 420 = 932.
                const long long off = be32(data + sgihead + 4LL * (static_cast<long long>(c) * sh + y));
                if (off >= len) {
                    mess("SGI: bad offs\n");
                    return -3;
                }
                if (!sgirow(data, len, off, dst + static_cast<size_t>(y) * sw * 4, sw, c)) return -3;
            }
    } else {
        if (len < sgihead + count * channels) {
            mess("***** SGI data truncated\n");
            return -3;
        }
        const uint8_t *p = data + sgihead;
        // Uncompressed data is stored as whole planes, one channel after another, and is
        // interleaved here.
        for (int c = 0; c < channels; c++)
            for (long long i = 0; i < count; i++) dst[i * 4 + c] = *p++;
    }
    if (channels == 4) {
        pixmodecol32(dst, sw, sh, mode);
    } else {
        // Without a fourth channel the alpha bytes are still 0 from the clearing above, which
        // would make the picture invisible.
        for (long long i = 0; i < count; i++) dst[i * 4 + 3] = 255;
        if (mode != 0) pixmode32(dst, sw, sh, mode);
    }
    *w = sw;
    *h = sh;
    return channels;
}

int pnginfo(const uint8_t *data, long long len, int *w, int *h)
{
    // The signature, the chunk length and type, and the two sizes take 24 bytes together.
    if (len <= 23) return -1;
    if (data[0] != 0x89) {
        dbg("not a png file 89\n");
        return -1;
    }
    if (std::memcmp(data + 1, "PNG", 3) != 0) {
        dbg("not a png file\n");
        return -1;
    }
    dbg("png chunk len %d, type %c%c%c%c\n", static_cast<int>(be32(data + 8)), data[12], data[13], data[14], data[15]);
    // The first chunk of a PNG must be IHDR, which puts width and height at fixed places. Sizes of
    // 2^31 and above turn negative in the int; imgdatafits refuses those.
    if (std::memcmp(data + 12, "IHDR", 4) != 0) return -1;
    *w = static_cast<int>(be32(data + 16));
    *h = static_cast<int>(be32(data + 20));
    return 1;
}

// Walks the segments until one gives the picture size. Returns 2 with w and h set, 1 for a JPEG
// whose size was not found in the given bytes, in which case w and h are left alone, or -1 for
// something else.
int jpeginfo(const uint8_t *data, long long len, int *w, int *h)
{
    if (len <= 9) return -1;
    if (data[0] != 0xFF || data[1] != 0xD8) {
        dbg2("jpeg: not a jpeg image\n");
        return -1;
    }
    long long p = 0, found = -1;
    int seglen = 0;
    while (p + 3 < len) {
        // Moves on to the next marker byte; of several 0xFF in a row only the last introduces a
        // marker.
        if (data[p] != 0xFF || data[p + 1] == 0xFF) {
            p++;
            continue;
        }
        const int m = data[p + 1];
        if (m == 0xD8) {
            dbg2("jpeg: soi at %lld, len %d\n", p + 1, 0);
            // The start marker has no length field, so only its own two bytes are passed.
            p += 2;
        } else if (m == 0xC0 || m == 0xC2) {
            seglen = be16(data + p + 2);
            found = p;
            break;
        } else {
            const int l = be16(data + p + 2);
            dbg2("jpeg: unknown chunk 0x%x at %lld, len %d\n", m, p + 1, l);
            // The stored length counts its own two bytes but not the marker: 16 means 18 bytes on.
            // Even a length of 0 moves ahead by 2, so the loop ends.
            p += l + 2;
        }
    }
    // A frame whose size lies beyond what was read is taken as no frame.
    if (found < 0 || found + 8 >= len) return 1;
    *h = be16(data + found + 5);
    *w = be16(data + found + 7);
    dbg2("jpeg: sof at %lld, len %d (%dx%d)\n", found + 1, seglen, *w, *h);
    return 2;
}

// Lets callers refuse a small file that claims a huge picture before memory is set aside for it.
// It is a lower bound only, so the decoders still check as they read. Data of no known kind yields
// 1.
int imgdatafits(const uint8_t *data, long long len)
{
    int w = 0, h = 0, storage = 0;
    const int ch = sgiinfo(data, len, &w, &h, &storage);
    if (ch > 0) {
        if (storage == 1) return len >= sgihead + 4LL * ch * h;
        return len >= sgihead + pixelcount(w, h) * ch;
    }
    const uint8_t *px = nullptr;
    const int code = tgainfo(data, len, &w, &h, &px, nullptr);
    if (code > 0) {
        const uint8_t *end = data + len;
        return px <= end && end - px >= tgaleast((code % 3200) == 10, code > 3200 ? 4 : 3, pixelcount(w, h));
    }
    if (pnginfo(data, len, &w, &h) == 1) {
        // Deflate packs at best about a thousand bytes into one, so a png
        // that claims more pixels than that lies. The size is bounded first:
        // the header may claim up to 2^31 a side.
        if (w <= 0 || h <= 0 || w > 1 << 16 || h > 1 << 16) return 0;
        // Counts four bytes a pixel and one filter byte a row. For 1024 x 1024 that is 4195328
        // bytes, so a file shorter than 4065 bytes is refused.
        const long long raw = (pixelcount(w, h) * 4 + h) / 1032;
        return len >= raw;
    }
    return 1;
}

uint8_t *png2rgba32(const uint8_t *data, long long len, int *w, int *h, int mode)
{
    int pw = 0, ph = 0;
    // Checked before lodepng runs, because the decoder allocates by the size in the header.
    if (pnginfo(data, len, &pw, &ph) != 1 || !imgdatafits(data, len)) {
        mess("*** png size beyond its data\n");
        return nullptr;
    }
    unsigned char *out = nullptr;
    unsigned uw = 0, uh = 0;
    const unsigned err = lodepng_decode32(&out, &uw, &uh, data, static_cast<size_t>(len));
    if (err) {
        std::printf("pngfile2rgba32 error %u: %s\n", err, lodepng_error_text(err));
        std::free(out);
        return nullptr;
    }
    // lodepng's buffer comes from malloc and goes back through free. Copying it into one from the
    // program's heap lets callers release each picture with myfree.
    uint8_t *img = newpixels(static_cast<int>(uw), static_cast<int>(uh), 4);
    if (!img) {
        std::free(out);
        return nullptr;
    }
    std::memcpy(img, out, static_cast<size_t>(uw) * uh * 4);
    std::free(out);
    *w = static_cast<int>(uw);
    *h = static_cast<int>(uh);
    // PNG stores the top row first; flipping gives the same row order as the other loaders.
    flipimg32(img, *w, *h);
    applymode(img, *w, *h, mode, hasalpha32(img, *w, *h));
    return img;
}

uint8_t *pngfile2rgba32(const char *name, int *w, int *h, int mode)
{
    long long len = 0;
    uint8_t *data = readimage(name, &len);
    if (!data) return nullptr;
    uint8_t *img = png2rgba32(data, len, w, h, mode);
    // Can be freed at once, as the decoded picture has a buffer of its own.
    myfree(data);
    return img;
}

namespace {

// Decodes a whole image file held in memory as loadimg does (SGI, then tga,
// then png); null when no decoder takes it.
uint8_t *decodeimage(const char *name, const uint8_t *data, long long len, int *w, int *h, int mode)
{
    int storage = 0;
    const int sgi = sgiinfo(data, len, w, h, &storage);
    dbg2("sgi %d\n", sgi);
    // Recognised but not supported, so the other formats are not tried.
    if (sgi == -2) {
        mess("*** unsupported SGI pic\n");
        return nullptr;
    }
    if (sgi > 0) {
        // The size test must come first, because the allocation goes by what the header claims.
        // Either failure leaves img null and ends in the same message.
        uint8_t *img = imgdatafits(data, len) ? newpixels(*w, *h, 4) : nullptr;
        if (!img || sgi2rgba32(data, len, img, mode, w, h) < 0) {
            mess("*** reading SGI failed %s\n", name);
            if (img) myfree(img);
            return nullptr;
        }
        return img;
    }
    if (len > 20) {
        // TGA has no signature, so this goes by plausible header fields. A PNG does not pass as
        // one: its second byte is 'P', above the 1 that tgainfo allows there.
        const int tga = tgainfo(data, len, w, h, nullptr, nullptr);
        dbg2("tga %d\n", tga);
        if (tga > 0) {
            uint8_t *img = imgdatafits(data, len) ? newpixels(*w, *h, 4) : nullptr;
            if (!img || tga2rgba32(data, len, img, mode, w, h) < 0) {
                mess("*** reading TGA failed %s\n", name);
                if (img) myfree(img);
                return nullptr;
            }
            return img;
        }
    }
    if (len > 24 && std::memcmp(data, pngsig, 8) == 0) {
        dbg2("png\n");
        uint8_t *img = png2rgba32(data, len, w, h, mode);
        // A PNG that fails to decode falls through to the unsupported-format message below.
        if (img) return img;
    }
    mess("*** Unsupported image format %s\n", name);
    return nullptr;
}

}  // namespace

// The size and mode go straight to decodeimage. On null, w and h may already hold the values of a
// refused header, so only the returned pointer tells success.
uint8_t *loadimg(const char *name, int *w, int *h, int mode)
{
    long long len = 0;
    uint8_t *data = readimage(name, &len);
    if (!data) return nullptr;
    uint8_t *img = decodeimage(name, data, len, w, h, mode);
    myfree(data);
    return img;
}

uint8_t *loadtga(const char *name, int *w, int *h, int mode)
{
    long long len = 0;
    uint8_t *data = readimage(name, &len);
    if (!data) return nullptr;
    uint8_t *img = nullptr;
    if (tgainfo(data, len, w, h, nullptr, nullptr) >= 0 && imgdatafits(data, len)) {
        img = newpixels(*w, *h, 4);
        // Tested for below 0 and not for 0, because 0 is the code of a 32-bit picture that proved
        // opaque.
        if (img && tga2rgba32(data, len, img, mode, w, h) < 0) {
            myfree(img);
            img = nullptr;
        }
    }
    myfree(data);
    return img;
}

uint8_t *loadsgi32(const char *name, int *w, int *h, int mode)
{
    long long len = 0;
    uint8_t *data = readimage(name, &len);
    if (!data) return nullptr;
    int storage = 0;
    uint8_t *img = nullptr;
    const int ch = sgiinfo(data, len, w, h, &storage);
    dbg2("sgiinfo %d w%d h%d\n", ch, *w, *h);
    // Unlike decodeimage this does not tell -1 from -2; both end in a null result.
    if (ch >= 0 && imgdatafits(data, len)) {
        img = newpixels(*w, *h, 4);
        if (img && sgi2rgba32(data, len, img, mode, w, h) < 0) {
            myfree(img);
            img = nullptr;
        }
    }
    myfree(data);
    return img;
}

uint16_t *loadtga16(const char *name, int *w, int *h, int dither, int rgb15)
{
    long long len = 0;
    uint8_t *data = readimage(name, &len);
    if (!data) return nullptr;
    uint16_t *img = nullptr;
    if (len >= 20 && tgainfo(data, len, w, h, nullptr, nullptr) >= 0 && imgdatafits(data, len)) {
        // Holds one row more than the picture and two bytes besides: 100 x 50 takes (5000 + 100) *
        // 2 + 2 = 10202 bytes.
        img = reinterpret_cast<uint16_t *>(trymalloc((pixelcount(*w, *h) + *w) * 2 + 2));
        if (img && tga2raw16(data, len, img, w, h, dither, rgb15) < 0) {
            myfree(img);
            img = nullptr;
        }
    }
    myfree(data);
    return img;
}

// A TGA is packed straight to 16 bits. Other formats are first decoded to RGBA32 with mode 0 and
// then converted, so both buffers exist for a moment.
uint16_t *loadimg16(const char *name, int *w, int *h, int dither)
{
    long long len = 0;
    uint8_t *data = readimage(name, &len);
    if (!data) return nullptr;
    uint16_t *out = nullptr;
    int storage = 0;
    const int sgi = sgiinfo(data, len, w, h, &storage);
    if (sgi == -2) {
        mess("*** unsupported SGI pic\n");
        myfree(data);
        return nullptr;
    }
    // Mirrors the order of decodeimage, SGI before TGA, so both loaders take a file for the same
    // format.
    const bool istga = sgi < 0 && len > 20 && tgainfo(data, len, w, h, nullptr, nullptr) > 0;
    if (istga) {
        if (imgdatafits(data, len)) out = static_cast<uint16_t *>(trymalloc(pixelcount(*w, *h) * 2 + 2));
        if (out && tga2raw16(data, len, out, w, h, dither, 0) < 0) {
            mess("*** reading TGA failed %s\n", name);
            myfree(out);
            out = nullptr;
        }
    } else {
        uint8_t *img = decodeimage(name, data, len, w, h, 0);
        if (img) {
            out = static_cast<uint16_t *>(trymalloc(pixelcount(*w, *h) * 2 + 2));
            if (out) rgba2r(img, out, *w, *h, dither);
            // Only an intermediate here, so it is freed whether or not the 16-bit buffer could be
            // allocated.
            myfree(img);
        }
    }
    myfree(data);
    if (!out) mess("*** Failed to load image '%s'\n", name);
    return out;
}

// The result shares one number range: the tgainfo code for a TGA, 3, 4 or -2 from sgiinfo, the
// IMG_ constants, and -1 for an unknown kind. The tests run from the short headers to the JPEG
// search, which reads much more.
int imgfiletype(const char *path, int *w, int *h)
{
    *w = *h = 0;
    // Enough for the TGA, SGI and PNG headers, whose size fields lie within the first 24 bytes.
    uint8_t head[32];
    const long long n = readhead(path, head, sizeof head);
    if (n < 1) {
        mess("failed to load: '%s'\n", path ? path : "");
        return IMG_MISSING;
    }
    const int tga = tgainfo(head, n, w, h, nullptr, nullptr);
    if (tga != -1) return tga;
    int storage = 0;
    const int sgi = sgiinfo(head, n, w, h, &storage);
    if (sgi != -1) return sgi;
    if (n >= 25 && pnginfo(head, n, w, h) == 1) {
        dbg("is PNG image %d*%d\n", *w, *h);
        return IMG_PNG;
    }
    // Opens the file again, since the frame header with the size can lie far behind the 32 bytes
    // read above. A JPEG whose size is not found counts as unknown.
    if (jpegfileinfo(path, w, h) == 2) {
        dbg("is JPEG image %d*%d\n", *w, *h);
        return IMG_JPEG;
    }
    return -1;
}

int tgafileinfo(const char *path, int *w, int *h)
{
    *w = *h = 0;
    long long len = 0;
    // Reads the whole file, where the PNG and JPEG versions read only its head. It uses the quiet
    // loader, so a missing file gets no log line from here.
    auto *data = static_cast<uint8_t *>(tryloadmalloclen(path, &len));
    if (!data) return -1;
    const int code = tgainfo(data, len, w, h, nullptr, nullptr);
    myfree(data);
    return code;
}

int pngfileinfo(const char *path, int *w, int *h)
{
    *w = *h = 0;
    uint8_t head[32];
    const long long n = readhead(path, head, sizeof head);
    if (n < 1) return -1;
    return pnginfo(head, n, w, h);
}

int jpegfileinfo(const char *path, int *w, int *h)
{
    *w = *h = 0;
    // The size is looked for in this many bytes from the start. If long segments push the frame
    // header further back, the result is 1 and w and h stay 0.
    constexpr long long most = 30000;
    auto *buf = static_cast<uint8_t *>(mymalloc(most));
    const long long n = readhead(path, buf, most);
    const int r = n < 1 ? -1 : jpeginfo(buf, n, w, h);
    myfree(buf);
    return r;
}
