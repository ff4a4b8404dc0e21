// mktrs: makes sprite files.
//
//   mktrs --placeholders FOLDER
//       writes the program's own placeholder "monster.trs" and "flag.trs"
//   mktrs [-v VERSION] [-p raw|packed] [-a] OUT.trs [@LABEL] IMAGE ...
//       one sprite per image file (tga, SGI or png, 1..256 pixels a side);
//       "@LABEL" names the label that starts at the next image; -a keeps
//       each pixel's own alpha (version 4 packed data)
//   mktrs [options] OUT.trs -l LIST
//       the same with the images (and labels) named one a line in LIST
//
// Exit code 0 on success, 1 with a message on standard error otherwise.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "media/image/imgfile.h"
#include "media/image/pixops.h"
#include "media/sprite/sprwrite.h"
#include "runtime/heap.h"

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: mktrs --placeholders FOLDER\n"
                 "       mktrs [-v VERSION] [-p raw|packed] [-a] OUT.trs [@LABEL] IMAGE ...\n"
                 "       mktrs [-v VERSION] [-p raw|packed] [-a] OUT.trs -l LIST\n");
    return 1;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--placeholders") == 0) {
        if (makeplaceholders(argv[2]) < 0) {
            std::fprintf(stderr, "mktrs: cannot write the sprite files in %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    int version = 4, alphamode = 0, i = 1;
    sprstore store = sprstore::packed;
    for (; i < argc && argv[i][0] == '-'; i++) {
        if (std::strcmp(argv[i], "-v") == 0 && i + 1 < argc) {
            version = std::atoi(argv[++i]);
            if (version < 0 || version > 4) return usage();
        } else if (std::strcmp(argv[i], "-p") == 0 && i + 1 < argc) {
            const char *p = argv[++i];
            if (std::strcmp(p, "raw") == 0) store = sprstore::raw;
            else if (std::strcmp(p, "packed") == 0) store = sprstore::packed;
            else return usage();
        } else if (std::strcmp(argv[i], "-a") == 0) {
            alphamode = 1;
        } else {
            return usage();
        }
    }
    if (i + 1 >= argc) return usage();
    const char *out = argv[i++];
    // Arguments from a list file, one a line.
    std::vector<std::string> listed;
    if (i + 2 == argc && std::strcmp(argv[i], "-l") == 0) {
        FILE *lf = std::fopen(argv[i + 1], "r");
        if (!lf) {
            std::fprintf(stderr, "mktrs: cannot read %s\n", argv[i + 1]);
            return 1;
        }
        char line[4096];
        while (std::fgets(line, sizeof line, lf)) {
            std::string s = line;
            while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
            if (!s.empty()) listed.push_back(s);
        }
        std::fclose(lf);
    } else {
        for (int k = i; k < argc; k++) listed.emplace_back(argv[k]);
    }
    std::vector<std::vector<uint8_t>> imgs;
    std::vector<sprpic> pics;
    std::vector<std::string> names;
    std::vector<int> labelat;
    for (const std::string &arg : listed) {
        if (arg[0] == '@') {
            names.emplace_back(arg.c_str() + 1);
            labelat.push_back(static_cast<int>(pics.size()));
            continue;
        }
        int w = 0, h = 0;
        uint8_t *img = loadimg(arg.c_str(), &w, &h, 0);
        if (!img || w < 1 || h < 1 || w > 256 || h > 256) {
            std::fprintf(stderr, "mktrs: %s: not an image of 1..256 pixels a side\n", arg.c_str());
            if (img) myfree(img);
            return 1;
        }
        // Loaded pictures come bottom row first; sprites keep the top first.
        flipimg32(img, w, h);
        imgs.emplace_back(img, img + static_cast<size_t>(w) * h * 4);
        myfree(img);
        pics.push_back({nullptr, w, h, 0, store});
    }
    if (pics.empty()) return usage();
    for (size_t k = 0; k < pics.size(); k++) pics[k].rgba = imgs[k].data();
    std::vector<sprlabelrec> labels;
    for (size_t k = 0; k < names.size(); k++) labels.push_back({labelat[k], names[k].c_str()});
    const std::vector<uint8_t> file = buildtrs(version, pics.data(), static_cast<int>(pics.size()), labels.data(),
                                               static_cast<int>(labels.size()), alphamode);
    if (savetrs(out, file) < 0) {
        std::fprintf(stderr, "mktrs: cannot write %s\n", out);
        return 1;
    }
    return 0;
}
