#pragma once
// Opening a FIFO for reading waits for a writer, forever if none comes. A
// test that puts a FIFO where the program reads arms this watchdog: after
// the delay it plays the writer (opens and closes the FIFO whenever a
// reader waits on it), so a reader that blocks lets the test go on and fail
// on fired() instead of hanging the suite.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace testsupport {

class FifoWatchdog {
public:
    explicit FifoWatchdog(std::string fifo, std::chrono::milliseconds delay = std::chrono::seconds(3))
        : m_fifo(std::move(fifo))
        , m_thread([this, delay] { run(delay); })
    {
    }
    ~FifoWatchdog()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    FifoWatchdog(const FifoWatchdog &) = delete;
    FifoWatchdog &operator=(const FifoWatchdog &) = delete;

    // True once a reader was found waiting on the FIFO.
    bool fired() const { return m_fired; }

private:
    void run(std::chrono::milliseconds delay)
    {
        std::unique_lock lock(m_mutex);
        if (m_wake.wait_for(lock, delay, [this] { return m_stop; }))
            return;
        while (!m_stop) {
            // Without O_NONBLOCK this would itself wait for a reader; with it
            // the open succeeds only when someone is reading.
            const int fd = ::open(m_fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_fired = true;
                ::close(fd);
            }
            m_wake.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_stop; });
        }
    }

    std::string m_fifo;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::atomic<bool> m_fired{false};
    std::thread m_thread;
};

} // namespace testsupport
