#pragma once

// Tests of files that cannot be written need the folder's permissions to count. A process run by
// root passes over them through its capabilities; for as long as a NoOverride lives, the calling
// thread works without those capabilities (they stay permitted and come back afterwards).

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace rights {

class NoOverride {
public:
    NoOverride() {
        hdr.version = _LINUX_CAPABILITY_VERSION_3;
        hdr.pid = 0;
        if (syscall(SYS_capget, &hdr, saved) != 0) return;
        __user_cap_data_struct now[2] = {saved[0], saved[1]};
        now[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        bSet = syscall(SYS_capset, &hdr, now) == 0;
    }
    ~NoOverride() {
        if (bSet) syscall(SYS_capset, &hdr, saved);
    }
    NoOverride(const NoOverride&) = delete;
    NoOverride& operator=(const NoOverride&) = delete;

private:
    __user_cap_header_struct hdr{};
    __user_cap_data_struct saved[2]{};
    bool bSet = false;
};

} // namespace rights
