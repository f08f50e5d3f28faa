#pragma once

// VANTOR_ADDRESS_SANITIZER is 1 when the build runs under AddressSanitizer: gcc says so with
// __SANITIZE_ADDRESS__, clang only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define VANTOR_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTOR_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef VANTOR_ADDRESS_SANITIZER
#define VANTOR_ADDRESS_SANITIZER 0
#endif
