#pragma once
// File permissions that hold for root too: while a WithoutPermissionOverride
// lives, this thread's effective capabilities to override file permissions
// are dropped (they stay permitted and come back at the end), so a file
// without read permission cannot be read and a directory without write
// permission cannot be written, as for any user. ReadOnlyDirectory takes a
// directory's write permission away on top of that.
#include <QFile>
#include <QString>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kestrova::test {

class WithoutPermissionOverride {
public:
    WithoutPermissionOverride()
    {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct dropped[2] = {m_saved[0], m_saved[1]};
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            dropped[cap / 32].effective &= ~(1u << (cap % 32));
        m_dropped = syscall(SYS_capset, &m_header, dropped) == 0;
    }
    ~WithoutPermissionOverride()
    {
        if (m_dropped)
            syscall(SYS_capset, &m_header, m_saved);
    }
    WithoutPermissionOverride(const WithoutPermissionOverride &) = delete;
    WithoutPermissionOverride &operator=(const WithoutPermissionOverride &) = delete;

    // Permissions hold: not root, or root without the capabilities.
    bool active() const { return geteuid() != 0 || m_dropped; }

private:
    bool m_dropped = false;
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
};

class ReadOnlyDirectory {
public:
    explicit ReadOnlyDirectory(const QString &dir) : m_dir(QFile::encodeName(dir))
    {
        m_chmodded = chmod(m_dir.constData(), 0500) == 0;
    }
    ~ReadOnlyDirectory() { chmod(m_dir.constData(), 0700); }
    ReadOnlyDirectory(const ReadOnlyDirectory &) = delete;
    ReadOnlyDirectory &operator=(const ReadOnlyDirectory &) = delete;
    bool active() const { return m_chmodded && m_permissions.active(); }

private:
    QByteArray m_dir;
    bool m_chmodded = false;
    WithoutPermissionOverride m_permissions;
};

} // namespace kestrova::test
