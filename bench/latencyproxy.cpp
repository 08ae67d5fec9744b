#include "latencyproxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

// More than this held in one direction and the proxy stops reading it
// until the other side has taken some.
constexpr size_t kMaxHeld = 16u << 20;

void setNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// The statement text of a client packet, on one line and shortened.
std::string oneLine(const char* data, size_t n)
{
    std::string s(data, std::min<size_t>(n, 300));
    std::replace_if(s.begin(), s.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    if (n > 300) s += "…";
    return s;
}
} // namespace

// One client connection and its connection to the server. Each direction
// keeps the chunks it has read with the time they are due, and the bytes
// due but not yet taken by the receiving socket.
struct LatencyProxy::Link {
    struct Direction {
        int from = -1, to = -1;
        std::deque<std::pair<Clock::time_point, std::string>> held;
        size_t heldBytes = 0;
        std::string out;
        size_t outPos = 0;
        bool readEnded = false;
        bool shutDown = false;
    };
    Direction up, down;  // client to server, server to client
    int lastDirection = -1;  // 0 up, 1 down: a change from 0 to 1 is one round trip
    std::string packets;     // the client's bytes not yet split into protocol packets
    bool dead = false;

    ~Link()
    {
        ::close(up.from);
        ::close(up.to);
    }
};

LatencyProxy::LatencyProxy(std::string socketPath, double roundTripMs)
    : socketPath_(std::move(socketPath)), delayUs_(long(roundTripMs * 500.0))
{
    void* mem = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (mem != MAP_FAILED) shared_ = new (mem) Shared;
}

LatencyProxy::~LatencyProxy()
{
    stop();
    if (shared_) {
        shared_->~Shared();
        munmap(shared_, sizeof(Shared));
    }
}

bool LatencyProxy::start()
{
    if (!shared_) {
        error_ = "no shared memory for the counters";
        return false;
    }
    listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;  // the system picks a free port
    socklen_t len = sizeof a;
    if (listenFd_ < 0 || bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(listenFd_, 64) != 0 ||
        getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len) != 0 || pipe2(wake_, O_CLOEXEC) != 0) {
        error_ = std::string("cannot listen on 127.0.0.1: ") + std::strerror(errno);
        stop();
        return false;
    }
    setNonBlocking(listenFd_);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { run(); });
    return true;
}

void LatencyProxy::stop()
{
    if (thread_.joinable()) {
        const char c = 'q';
        if (::write(wake_[1], &c, 1) != 1) std::perror("latency proxy");
        thread_.join();
    }
    for (int* fd : {&listenFd_, &wake_[0], &wake_[1]}) {
        if (*fd >= 0) ::close(*fd);
        *fd = -1;
    }
}

void LatencyProxy::setCounting(bool on)
{
    if (on) {
        shared_->roundTrips = 0;
        shared_->statements = 0;
    }
    shared_->counting = on ? 1 : 0;
}

long LatencyProxy::roundTrips() const { return shared_->roundTrips; }
long LatencyProxy::statements() const { return shared_->statements; }

void LatencyProxy::run()
{
    std::vector<std::unique_ptr<Link>> links;
    const auto delay = std::chrono::microseconds(delayUs_);

    // The client's packets: a command starts a new exchange (sequence 0);
    // text statements and executions of prepared ones are counted.
    const auto notePackets = [this](Link& l) {
        size_t at = 0;
        while (l.packets.size() - at >= 4) {
            const auto* p = reinterpret_cast<const unsigned char*>(l.packets.data() + at);
            const size_t len = p[0] | (p[1] << 8) | (p[2] << 16);
            if (l.packets.size() - at < 4 + len) break;
            if (p[3] == 0 && len >= 1 && shared_->counting) {
                const unsigned char command = p[4];
                if (command == 0x03 || command == 0x17) ++shared_->statements;  // COM_QUERY, COM_STMT_EXECUTE
                if (trace_ && (command == 0x03 || command == 0x16))              // COM_QUERY, COM_STMT_PREPARE
                    std::fprintf(stderr, "  SQL %s\n", oneLine(l.packets.data() + at + 5, len - 1).c_str());
            }
            at += 4 + len;
        }
        l.packets.erase(0, at);
    };

    // Reads what is there; false when the link has failed.
    const auto readFrom = [&](Link& l, Link::Direction& d, int direction) {
        char buf[65536];
        const ssize_t n = ::read(d.from, buf, sizeof buf);
        if (n == 0) {
            d.readEnded = true;
            return true;
        }
        if (n < 0) return errno == EAGAIN || errno == EINTR;
        d.held.emplace_back(Clock::now() + delay, std::string(buf, size_t(n)));
        d.heldBytes += size_t(n);
        if (direction == 1 && l.lastDirection == 0 && shared_->counting) ++shared_->roundTrips;
        l.lastDirection = direction;
        if (direction == 0) {
            l.packets.append(buf, size_t(n));
            notePackets(l);
        }
        return true;
    };

    // Passes on what is due; false when the link has failed.
    const auto flush = [](Link::Direction& d, Clock::time_point now) {
        while (!d.held.empty() && d.held.front().first <= now) {
            if (d.outPos > 0 && d.outPos == d.out.size()) {
                d.out.clear();
                d.outPos = 0;
            }
            d.out += d.held.front().second;
            d.heldBytes -= d.held.front().second.size();
            d.held.pop_front();
        }
        while (d.outPos < d.out.size()) {
            const ssize_t n = ::send(d.to, d.out.data() + d.outPos, d.out.size() - d.outPos, MSG_NOSIGNAL);
            if (n < 0) return errno == EAGAIN || errno == EINTR;
            d.outPos += size_t(n);
        }
        d.out.clear();
        d.outPos = 0;
        if (d.readEnded && d.held.empty() && !d.shutDown) {
            ::shutdown(d.to, SHUT_WR);
            d.shutDown = true;
        }
        return true;
    };

    for (;;) {
        const Clock::time_point now = Clock::now();
        for (auto& l : links)
            if (!flush(l->up, now) || !flush(l->down, now)) l->dead = true;
        // A link ends when it fails or both sides have closed and all is passed on.
        std::erase_if(links, [](const std::unique_ptr<Link>& l) { return l->dead || (l->up.shutDown && l->down.shutDown); });

        std::vector<pollfd> fds{{wake_[0], POLLIN, 0}, {listenFd_, POLLIN, 0}};
        Clock::time_point next = Clock::time_point::max();
        for (auto& l : links) {
            for (Link::Direction* d : {&l->up, &l->down}) {
                short events = 0;
                if (!d->readEnded && d->heldBytes + d->out.size() < kMaxHeld) events |= POLLIN;
                // A socket with nothing asked of it is left out (-1), so a
                // side that has hung up does not wake the loop again and again.
                const short out = d->outPos < d->out.size() ? POLLOUT : 0;
                fds.push_back({events ? d->from : -1, events, 0});
                fds.push_back({out ? d->to : -1, out, 0});
                if (!d->held.empty()) next = std::min(next, d->held.front().first);
            }
        }
        timespec wait{};
        timespec* timeout = nullptr;
        if (next != Clock::time_point::max()) {
            const auto us = std::max<long>(0, long(std::chrono::duration_cast<std::chrono::microseconds>(next - Clock::now()).count()));
            wait.tv_sec = us / 1000000;
            wait.tv_nsec = (us % 1000000) * 1000;
            timeout = &wait;
        }
        if (ppoll(fds.data(), fds.size(), timeout, nullptr) < 0 && errno != EINTR) {
            std::perror("latency proxy: poll");
            break;
        }
        if (fds[0].revents) break;  // stop()
        if (fds[1].revents & POLLIN) {
            for (;;) {
                const int client = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                if (client < 0) break;
                const int one = 1;
                setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                sockaddr_un u{};
                u.sun_family = AF_UNIX;
                std::strncpy(u.sun_path, socketPath_.c_str(), sizeof u.sun_path - 1);
                if (server < 0 || connect(server, reinterpret_cast<sockaddr*>(&u), sizeof u) != 0) {
                    std::fprintf(stderr, "latency proxy: cannot reach %s: %s\n", socketPath_.c_str(), std::strerror(errno));
                    ::close(client);
                    if (server >= 0) ::close(server);
                    continue;
                }
                setNonBlocking(server);
                auto l = std::make_unique<Link>();
                l->up.from = l->down.to = client;
                l->up.to = l->down.from = server;
                links.push_back(std::move(l));
            }
        }
        // Each link's four entries follow the two fixed ones, in the order
        // they were added; links accepted just now have none yet.
        size_t i = 2;
        for (auto& l : links) {
            if (i >= fds.size()) break;
            for (int direction : {0, 1}) {
                Link::Direction& d = direction == 0 ? l->up : l->down;
                const short re = fds[i].revents;
                if ((re & (POLLIN | POLLHUP | POLLERR)) && !readFrom(*l, d, direction)) l->dead = true;
                i += 2;
            }
        }
    }
    links.clear();
}
