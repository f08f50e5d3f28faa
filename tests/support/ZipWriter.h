#pragma once

#include "common/ZipWriter.h"

namespace vantor::test {

// The tests make their packs with the same writer the sample builder uses.
using tools::ZipWriter;

} // namespace vantor::test
