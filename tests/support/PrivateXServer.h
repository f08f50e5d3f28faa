#pragma once

#include <string>
#include <sys/types.h>

namespace vantor::test {

// A virtual X server of the test's own (Xvfb, the first free display), named by DISPLAY
// while it lives. The test run's shared X server carries other tests' full-screen windows,
// whose pointer grabs take the pointer's motion: a test that moves the X server's pointer
// needs a server no other window holds. The previous DISPLAY comes back and the server
// ends with the object, so it must outlive everything that opened the display.
class PrivateXServer {
public:
    PrivateXServer(int width, int height);
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool ready() const { return pid_ > 0 && !display_.empty(); }
    // Why the server is not there, when it is not.
    const std::string& failure() const { return failure_; }

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string failure_;
    bool hadDisplay_ = false;
    std::string previousDisplay_;
};

} // namespace vantor::test
