#pragma once

#include "common/PngWriter.h"

namespace vantor::test {

// The tests draw their pictures with the same writer the sample builder uses.
using tools::encodePng;
using tools::layoutName;
using tools::PngLayout;
using tools::Rgba;
using tools::storedImage;
using TestImage = tools::Image;

} // namespace vantor::test
