#pragma once

#include "platform/sysinfo/EnvironmentText.h"

#include <functional>
#include <string>
#include <string_view>

/** The machine's own descriptions of itself, read from the kernel's text
    files: the processor's brand (the first "model name" of /proc/cpuinfo) and
    the machine's product name (DMI). Each is an empty text when the file is
    missing, unreadable or says nothing. The texts are the files' bytes, with
    the blanks around them removed.

    Threading: any thread; each call reads its file anew. Allocates. */
namespace SystemInfo
{
/** The value of the first line whose key is "model name" (blanks and tabs may
    stand between the key and its colon), or an empty text when no line has
    that key. */
std::string processorBrandFromCpuinfo (std::string_view cpuinfo);

/** The first line of a DMI attribute file, trimmed. */
std::string firstLineTrimmed (std::string_view text);

std::string processorBrand (const std::string& cpuinfoPath = "/proc/cpuinfo");
std::string machineModel (const std::string& productNamePath = "/sys/class/dmi/id/product_name");

/** The user's language as the system names it, read as gettext reads it:
    the first entry of LANGUAGE (a colon-separated list of languages), then
    LC_ALL, LC_MESSAGES and LANG, the first that is set and not empty. Like
    gettext, LANGUAGE is passed over while the locale of messages (LC_ALL,
    LC_MESSAGES, LANG) is the C locale ("C", "POSIX", "C.<codeset>") or
    unset. The text comes as the system has it ("fr_FR.UTF-8", "pt_BR",
    "C.UTF-8"); empty when nothing is set. `lookup` reads one variable: the
    process environment unless a test gives its own. */
std::string userLanguage (const std::function<std::string (const char*)>& lookup = environmentText);
} // namespace SystemInfo
