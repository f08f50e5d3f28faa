/*
 * Records where an exception was raised and logs it during construction, when message_ is still
 * empty, so that record has no text.
 */
#include "scene/base/Exception.h"

#include "scene/base/Logger.h"

namespace vantor {

Exception::Exception(std::string file, std::string function, int line, std::uint64_t code)
    : file_(std::move(file)), function_(std::move(function)), line_(line), code_(code)
{
    log();
}

void Exception::log() const
{
    LogRecord(message_, code_, file_, function_, line_) << logEnd;
}

} // namespace vantor
