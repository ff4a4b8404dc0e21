// A private scratch folder for one test, removed with everything in it.
#pragma once

#include <ftw.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

struct scratchdir {
    // Empty when the folder could not be made; the destructor then removes nothing.
    std::string path;
    scratchdir()
    {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array.
        char tmpl[] = "/tmp/vrntest_XXXXXX";
        if (mkdtemp(tmpl)) path = tmpl;
    }
    ~scratchdir()
    {
        // FTW_DEPTH visits the contents before their folder, because remove fails on a folder that
        // is not empty. FTW_PHYS keeps the walk from following symbolic links.
        if (!path.empty())
            nftw(path.c_str(), [](const char *p, const struct stat *, int, struct FTW *) { return std::remove(p); }, 16,
                 FTW_DEPTH | FTW_PHYS);
    }
    // A copy's destructor would remove the folder while the other object still uses it.
    scratchdir(const scratchdir &) = delete;
    scratchdir &operator=(const scratchdir &) = delete;

    std::string operator/(const std::string &name) const { return path + "/" + name; }

    // Writes bytes to a file of the folder and answers its path.
    std::string put(const std::string &name, const std::string &bytes) const
    {
        std::string p = *this / name;
        if (FILE *f = std::fopen(p.c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        return p;
    }
    // A file that cannot be opened reads as empty, so a caller can poll for one that does not
    // exist yet.
    static std::string get(const std::string &p)
    {
        std::string out;
        if (FILE *f = std::fopen(p.c_str(), "rb")) {
            char b[4096];
            for (size_t n; (n = std::fread(b, 1, sizeof b, f)) > 0;) out.append(b, n);
            std::fclose(f);
        }
        return out;
    }
};
