// Runs a command (one test) in a home of its own: a fresh, empty folder
// becomes HOME, the XDG data, config, cache and state folders lie inside it,
// and it goes when the command ends. So no test reads or writes the files of the
// person who runs the tests (presets, preferences, installed fonts), and no
// test sees what another one left.
//
// Nor does a test reach the X display of whoever runs it, nor another test's
// virtual X server, unless a wrapper inside the home (the virtual display)
// gives it one: DISPLAY names no server. (JUCE without a DISPLAY opens :0,
// and would die inside Xlib when the server found there ends.)
//
// The maker's folder variables are cleared too, so the support, preference
// and resources folders also come from the fresh home, unless the test names
// a folder of its own (a fixture in the build tree) as NAME=value before the
// command; those are the only settings taken.
//
// Usage: run-in-own-home [NAME=value...] command [arguments...]
// The exit status is the command's (128 + the signal's number when a signal
// ended it). Compiled rather than a script: it starts before each of the
// suite's thousands of tests.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <ftw.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
const char* const makersFolders[] = { "TARNWICK_SUPPORT_DIR", "TARNWICK_PREFS_DIR", "LUMENFOLD_RESOURCES_DIR" };

volatile sig_atomic_t child = 0;

void passOn (int signalNumber)
{
    if (child > 0)
        ::kill (child, signalNumber);
}

bool isMakersFolderSetting (const std::string& argument)
{
    for (const char* name : makersFolders)
        if (argument.rfind (std::string (name) + "=", 0) == 0)
            return true;
    return false;
}

int removeEntry (const char* path, const struct stat*, int, struct FTW*)
{
    return ::remove (path) == 0 || errno == ENOENT ? 0 : -1;
}

/** Reaps every descendant that has ended; true when none is left. */
bool reapEnded()
{
    int status = 0;
    pid_t ended = 0;
    while ((ended = ::waitpid (-1, &status, WNOHANG)) > 0)
    {
    }
    return ended < 0 && errno == ECHILD;
}

/** Programs the test started and left running (JUCE asks gsettings for the
    theme without waiting for it, and its settings client then writes under
    ~/.cache) come here when their parent ends, as this process is their
    subreaper: they get two seconds to end, then are ended, so that none
    writes into the home after it is gone or outlives the test. */
void endLeftovers()
{
    for (int waited = 0; waited < 2000 && ! reapEnded(); waited += 20)
        ::usleep (20 * 1000);
    for (int round = 0; round < 10 && ! reapEnded(); ++round)
    {
        if (DIR* processes = ::opendir ("/proc"))
        {
            while (const dirent* entry = ::readdir (processes))
            {
                const pid_t pid = static_cast<pid_t> (std::atoi (entry->d_name));
                if (pid <= 0)
                    continue;
                const std::string statusPath = "/proc/" + std::string (entry->d_name) + "/status";
                if (FILE* status = std::fopen (statusPath.c_str(), "r"))
                {
                    char line[256];
                    while (std::fgets (line, sizeof line, status) != nullptr)
                        if (std::strncmp (line, "PPid:", 5) == 0)
                        {
                            if (std::atoi (line + 5) == ::getpid())
                                ::kill (pid, SIGKILL);
                            break;
                        }
                    std::fclose (status);
                }
            }
            ::closedir (processes);
        }
        ::usleep (20 * 1000);
    }
}

void removeHome (const std::string& home)
{
    if (::nftw (home.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS) != 0)
        std::fprintf (stderr, "run-in-own-home: left %s behind: %s\n", home.c_str(), std::strerror (errno));
}
} // namespace

int main (int argc, char** argv)
{
    for (const char* name : makersFolders)
        ::unsetenv (name);
    int first = 1;
    for (; first < argc && std::strchr (argv[first], '=') != nullptr; ++first)
    {
        if (! isMakersFolderSetting (argv[first]))
        {
            std::fprintf (stderr, "run-in-own-home: not a folder setting of the maker's: %s\n", argv[first]);
            return 2;
        }
        ::putenv (argv[first]);
    }
    if (first == argc)
    {
        std::fprintf (stderr, "usage: run-in-own-home [NAME=value...] command [arguments...]\n");
        return 2;
    }

    const char* temporary = std::getenv ("TMPDIR");
    std::string pattern = std::string (temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") + "/lumenfold-test-home.XXXXXX";
    if (::mkdtemp (pattern.data()) == nullptr)
    {
        std::perror ("run-in-own-home: a fresh home");
        return 2;
    }
    const std::string home = pattern;
    ::setenv ("HOME", home.c_str(), 1);
    ::setenv ("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    ::setenv ("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    ::setenv ("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    ::setenv ("XDG_STATE_HOME", (home + "/.local/state").c_str(), 1);
    ::setenv ("DISPLAY", "headless", 1);

    // CTest ending the test (its time is up) ends the command too.
    for (const int signalNumber : { SIGTERM, SIGINT, SIGHUP })
        std::signal (signalNumber, passOn);
    ::prctl (PR_SET_CHILD_SUBREAPER, 1);
    const pid_t parent = ::getpid();
    const pid_t started = ::fork();
    if (started == 0)
    {
        ::prctl (PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit (127);
        ::execvp (argv[first], argv + first);
        std::fprintf (stderr, "run-in-own-home: %s: %s\n", argv[first], std::strerror (errno));
        ::_exit (127);
    }
    if (started < 0)
    {
        std::perror ("run-in-own-home: fork");
        removeHome (home);
        return 2;
    }
    child = started;

    int status = 0;
    while (::waitpid (started, &status, 0) < 0 && errno == EINTR)
    {
    }
    endLeftovers();
    removeHome (home);
    if (WIFSIGNALED (status))
    {
        std::fprintf (stderr, "run-in-own-home: %s ended by signal %d (%s)\n", argv[first], WTERMSIG (status), ::strsignal (WTERMSIG (status)));
        return 128 + WTERMSIG (status);
    }
    return WEXITSTATUS (status);
}
