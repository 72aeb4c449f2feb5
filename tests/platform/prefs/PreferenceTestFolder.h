#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <dirent.h>
#include <unistd.h>

/** A fresh temporary folder named in TARNWICK_PREFS_DIR for one test. The
    store caches by file path, so every test starts with an empty store. */
class PreferenceTestFolder
{
public:
    PreferenceTestFolder()
    {
        char pattern[] = "/tmp/lumenfold-prefs-XXXXXX";
        folder = ::mkdtemp (pattern);
        ::setenv ("TARNWICK_PREFS_DIR", folder.c_str(), 1);
    }
    ~PreferenceTestFolder()
    {
        ::unsetenv ("TARNWICK_PREFS_DIR");
        std::system (("rm -rf '" + folder + "'").c_str());
    }

    std::string path (const std::string& domain) const { return folder + "/" + domain + ".json"; }

    void write (const std::string& domain, const std::string& bytes) const
    {
        std::ofstream (path (domain), std::ios::binary) << bytes;
    }

    std::string read (const std::string& domain) const
    {
        std::ifstream in (path (domain), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    /** The names in the folder that begin with the prefix. */
    int countStartingWith (const std::string& prefix) const
    {
        int count = 0;
        if (DIR* dir = ::opendir (folder.c_str()))
        {
            while (const dirent* entry = ::readdir (dir))
                count += std::string (entry->d_name).rfind (prefix, 0) == 0 ? 1 : 0;
            ::closedir (dir);
        }
        return count;
    }

    std::string folder;
};
