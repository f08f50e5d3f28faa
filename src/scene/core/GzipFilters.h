#pragma once

// Boost's gzip filters. With optimisation gcc 12 follows the compressor's footer (eight bytes
// appended to a string) into the standard string's insert, cannot bound the copy there and
// warns of an overflow that cannot happen; those warnings are kept off for this header only.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#pragma GCC diagnostic ignored "-Wstringop-overread"
#endif
#include <boost/iostreams/filter/gzip.hpp>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
