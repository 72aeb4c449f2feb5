#pragma once

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

/** Switches the process to a locale whose decimal mark is a comma for its
    lifetime: an installed one, or one generated from the system's locale
    sources into a temporary folder. `active` is false when neither exists;
    the test then has nothing to check and says so. Back to "C" afterwards. */
class CommaLocale
{
public:
    CommaLocale()
    {
        for (const char* name : { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE" })
            if (use (name))
                return;
        namespace fs = std::filesystem;
        const fs::path dir = fs::temp_directory_path() / ("comma-locale-" + std::to_string (::getpid()));
        fs::create_directories (dir);
        const std::string command = "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        if (std::system (command.c_str()) == 0 || fs::exists (dir / "de_DE.UTF-8"))
        {
            ::setenv ("LOCPATH", dir.c_str(), 1);
            if (! use ("de_DE.UTF-8"))
                ::unsetenv ("LOCPATH");
        }
        generatedDir = dir;
    }

    ~CommaLocale()
    {
        std::setlocale (LC_ALL, "C");
        if (! generatedDir.empty())
        {
            ::unsetenv ("LOCPATH");
            std::error_code ignored;
            std::filesystem::remove_all (generatedDir, ignored);
        }
    }

    bool active = false;

private:
    bool use (const char* name)
    {
        if (std::setlocale (LC_ALL, name) == nullptr)
            return false;
        active = std::string (std::localeconv()->decimal_point) == ",";
        if (! active)
            std::setlocale (LC_ALL, "C");
        return active;
    }

    std::filesystem::path generatedDir;
};
