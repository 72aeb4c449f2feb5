#pragma once

// Which sanitizer this test program is built with. GCC says so with
// __SANITIZE_ADDRESS__ and __SANITIZE_THREAD__, clang 14 only through
// __has_feature; tests that must step aside from a sanitizer, or help it,
// ask these.
#if defined(__SANITIZE_ADDRESS__)
#define LUMENFOLD_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMENFOLD_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(__SANITIZE_THREAD__)
#define LUMENFOLD_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define LUMENFOLD_THREAD_SANITIZER 1
#endif
#endif
