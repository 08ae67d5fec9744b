#pragma once
// A TCP proxy on loopback that makes a server on a UNIX socket look as far
// away as a server on the office network or at a hosting company: every
// chunk read in either direction is held half the round-trip time before it
// is passed on, in order per direction, and the proxy counts the round
// trips (a client's request followed by the server's answer).
//
// The counters live in memory shared with child processes forked after
// start(), so a benchmark run in a child of its own can switch counting on
// for exactly the part it times (setCounting) and read the figures itself.
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

class LatencyProxy {
public:
    // socketPath: the server's UNIX socket; roundTripMs: the added time of
    // one request and its answer (half of it each way).
    LatencyProxy(std::string socketPath, double roundTripMs);
    ~LatencyProxy();
    LatencyProxy(const LatencyProxy&) = delete;
    LatencyProxy& operator=(const LatencyProxy&) = delete;

    // Listens on 127.0.0.1 on a free port and starts passing connections on;
    // false (with a text in error()) when it cannot.
    bool start();
    // Closes every connection and the listener and waits for the thread.
    void stop();
    unsigned short port() const { return port_; }
    const std::string& error() const { return error_; }

    // Round trips and statements are counted only while counting is on;
    // switching it on starts the counts from zero. Safe from any thread and
    // from a forked child.
    void setCounting(bool on);
    long roundTrips() const;
    long statements() const;
    // With tracing on, every statement the program sends while counting is
    // written to standard error (shortened to one line).
    void setTrace(bool on) { trace_ = on; }

private:
    struct Shared {
        std::atomic<int> counting{0};
        std::atomic<long> roundTrips{0};
        std::atomic<long> statements{0};
    };
    struct Link;
    void run();

    std::string socketPath_;
    long delayUs_;
    Shared* shared_ = nullptr;
    int listenFd_ = -1;
    int wake_[2] = {-1, -1};
    unsigned short port_ = 0;
    bool trace_ = false;
    std::string error_;
    std::thread thread_;
};
