#pragma once

#include <array>
#include <string>

/** What names and identifies the product: its name, version and codes, its web
    addresses, the shorter names for narrow host displays and the files it
    installs beside itself.

    The texts are compile-time constants, valid before any static initialiser
    runs; any thread reads them without locking. The install paths are worked
    out when asked, because the folder they live in comes from the environment. */

/** The name shown by hosts, menus ("Read Lumenfold Manual"), the diagnostics
    report and the preset dialogs. */
inline constexpr char productName[] = "Lumenfold";

/** The plug-in's four-character code. It keys this product's entry in the
    maker's shared user presets file, so it must never change. */
inline constexpr char productFourCharCode[] = "LF3X";

/** The maker's four-digit product code: the suffix of the per-product
    preference domain, the prefix of the translations file and the older key of
    the product's entry in the user presets file. Must never change. */
inline constexpr char productCode[] = "0047";

/** Written into the state of new instances and into settings addresses. */
inline constexpr char productVersionString[] = "3.15.0";

/** The product's page on the maker's web site: the base of settings addresses
    and of the manual and pre-release pages. Only ever opened as the fixed
    addresses below, never from a text that came from outside. */
inline constexpr char productWebUrl[] = "https://www.tarnwick.com/lumenfold";

/** The manual's address: the product page, "/manual/", then the major and
    minor version without the patch number. */
inline constexpr char productManualUrl[] = "https://www.tarnwick.com/lumenfold/manual/3.15";

/** The pre-release page: the product page, "/prerelease/", then the
    four-character code without its first two characters. */
inline constexpr char productPreReleaseUrl[] = "https://www.tarnwick.com/lumenfold/prerelease/3X";

/** Pasting settings is offered only when the clipboard text contains one of
    these. */
inline constexpr std::array<const char*, 1> productUrlTags { "lumenfold" };

/** The uuid reported as the last recorded preset while the plug-in state holds
    none. Lower-case hexadecimal in groups of 8-4-4-4-12. */
inline constexpr char productUuid[] = "5f0c8a3e-2d7b-4c19-9e64-b1a07d3f28c5";

/** Successively shorter names for hosts with narrow name fields, longest
    first. The last four are made of the four-character code's first two
    letters and the major version. */
inline constexpr std::array<const char*, 9> alternateDisplayNames {
    "Twk Lumenfold 3", "Lumenfold 3", "Lumenfol 3", "Lmfd 3", "Lmf 3", "LF 3", "LF3", "LF", "L"
};

/** The maker's application-support folder, without a trailing separator:
    $TARNWICK_SUPPORT_DIR when it is set and not empty, else
    $XDG_DATA_HOME/Tarnwick when XDG_DATA_HOME is an absolute path, else
    $HOME/.local/share/Tarnwick. Reads the environment on every call; allocates. */
std::string makerSupportFolder();

/** Where the installed Standalone program's resources (the factory presets
    file) live, since a folder of programs such as ~/.local/bin holds programs
    only: "Lumenfold/Resources" in the maker's application-support folder.
    The plug-in bundles carry their resources inside. Allocates. */
std::string installedProgramResourcesFolder();

/** The gzip-compressed translations file of this version, in the maker's
    application-support folder ("v3.15.0/0047_i18n.gz" below it). Allocates. */
std::string productTranslationsPath();

/** The installed variable text font with weight, width and slant axes. Allocates. */
std::string textFontPath();

/** The installed typeface of the variable text style (font id 13). Allocates. */
std::string textVariableFontPath();
