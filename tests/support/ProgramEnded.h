#pragma once

namespace vantor::test {

// The program's end as an exit handler (platform::setExitHandler) reports it instead of
// ending the process, after the program's own shutdown: a test catches it and goes on to
// report.
struct ProgramEnded {
    int status;
};

[[noreturn]] inline void endByThrowing(int status)
{
    throw ProgramEnded{status};
}

} // namespace vantor::test
