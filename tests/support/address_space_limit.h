#pragma once
// Caps how much more memory the test process may take while it lives: the
// address space in use now plus `room`. A reader that believes a file's
// reported size, or reads on to its end, fails its allocation (and the
// test) instead of taking the machine's memory. AddressSanitizer reserves
// terabytes of address space, so a sanitized build cannot be capped:
// available() says so and the test skips itself.

#include <QByteArray>
#include <QFile>

#include <sys/resource.h>

namespace testsupport {

class AddressSpaceLimit {
public:
    static constexpr bool available()
    {
#if defined(__SANITIZE_ADDRESS__)
        return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
        return false;
#else
        return true;
#endif
#else
        return true;
#endif
    }

    explicit AddressSpaceLimit(long long room)
    {
        if (!available() || ::getrlimit(RLIMIT_AS, &m_old) != 0)
            return;
        const long long inUse = addressSpaceInUse();
        if (inUse <= 0)
            return;
        rlimit capped = m_old;
        capped.rlim_cur = rlim_t(inUse + room);
        m_set = ::setrlimit(RLIMIT_AS, &capped) == 0;
    }
    ~AddressSpaceLimit()
    {
        if (m_set)
            ::setrlimit(RLIMIT_AS, &m_old);
    }
    AddressSpaceLimit(const AddressSpaceLimit &) = delete;
    AddressSpaceLimit &operator=(const AddressSpaceLimit &) = delete;

    bool active() const { return m_set; }

private:
    // VmSize of /proc/self/status, in bytes.
    static long long addressSpaceInUse()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
            return -1;
        // A /proc file says it is empty: read it line by line until the end.
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (line.startsWith("VmSize:"))
                return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
        }
        return -1;
    }

    rlimit m_old{};
    bool m_set = false;
};

} // namespace testsupport
