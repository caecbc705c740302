// SPDX-License-Identifier: MIT
#include "harness/stalling_fuse.h"

#include <fcntl.h>
#include <linux/fuse.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint64_t kRoot = FUSE_ROOT_ID;
// The node number that the lookup hands to the kernel, which then names the file by it in later
// requests.
constexpr std::uint64_t kHeld = 2;

// Sends the answer to request `unique`: `error` (0 or a negative errno) and the
// bytes of `body`.
void Answer(int device, std::uint64_t unique, int error, const void* body = nullptr,
            std::size_t size = 0) {
  // Header and body go out in a single write, because the kernel takes each write as one whole
  // reply and checks `len` against its size.
  std::vector<char> reply(sizeof(fuse_out_header) + size);
  fuse_out_header header{};
  header.len = static_cast<std::uint32_t>(reply.size());
  header.error = error;
  header.unique = unique;
  std::memcpy(reply.data(), &header, sizeof header);
  if (size > 0) std::memcpy(reply.data() + sizeof header, body, size);
  (void)!write(device, reply.data(), reply.size());
}

}  // namespace

StallingFuse::StallingFuse(const std::filesystem::path& directory, uid_t owner, std::size_t size)
    : directory_(directory), owner_(owner), size_(size) {
  device_ = open("/dev/fuse", O_RDWR | O_CLOEXEC);
  if (device_ < 0) {
    why_ = std::string("/dev/fuse: ") + std::strerror(errno);
    return;
  }
  // `fd` ties the mount to the connection just opened, `rootmode` is octal for a directory, and
  // `allow_other` lets processes of other users in.
  std::string options =
      "fd=" + std::to_string(device_) + ",rootmode=40755,user_id=0,group_id=0,allow_other";
  if (mount("stalling", directory.c_str(), "fuse.stalling", MS_NOSUID | MS_NODEV,
            options.c_str()) != 0) {
    // The reason is taken before close(), which may change errno.
    why_ = std::string("mount -t fuse: ") + std::strerror(errno);
    close(device_);
    device_ = -1;
    return;
  }
  mounted_ = true;
  // The thread starts only once the mount has succeeded; requests made before it reads wait in the
  // kernel. From here until the join, `device_` belongs to the thread.
  server_ = std::thread([this] { Serve(); });
}

StallingFuse::~StallingFuse() {
  // A detaching unmount succeeds even while a process still has the file open.
  if (mounted_) umount2(directory_.c_str(), MNT_DETACH);
  stopping_ = true;
  // Serve sees the flag within about 100 ms, when its poll times out. Only after the join is
  // `device_` looked at, so a descriptor that the thread closed is not closed twice.
  if (server_.joinable()) server_.join();
  if (device_ >= 0) close(device_);
}

void StallingFuse::Serve() {
  using Clock = std::chrono::steady_clock;
  constexpr auto kLongestStall = std::chrono::seconds(10);
  Clock::time_point first_read{};
  // The kernel refuses a read into a buffer smaller than FUSE_MIN_READ_BUFFER.
  std::vector<char> request(FUSE_MIN_READ_BUFFER + 65536);
  // The time limit counts only once a read was asked, as `first_read` means nothing before that.
  while (!stopping_ && !(read_asked_ && Clock::now() - first_read > kLongestStall)) {
    pollfd ready{device_, POLLIN, 0};
    if (poll(&ready, 1, 100) <= 0) continue;
    ssize_t length = read(device_, request.data(), request.size());
    // ENOENT means that the request was withdrawn before it could be taken, so the connection goes
    // on.
    if (length < 0 && (errno == EINTR || errno == ENOENT)) continue;
    // Other failures end the service, such as ENODEV once the file system is unmounted.
    if (length < static_cast<ssize_t>(sizeof(fuse_in_header))) break;
    fuse_in_header in;
    std::memcpy(&in, request.data(), sizeof in);
    const char* body = request.data() + sizeof in;

    // These attributes describe the node that the request names. A lookup names the parent
    // directory, so that case replaces them with the file's.
    fuse_attr attr{};
    attr.ino = in.nodeid;
    attr.nlink = 1;
    attr.blksize = 4096;
    if (in.nodeid == kRoot) {
      attr.mode = S_IFDIR | 0755;
    } else {
      attr.mode = S_IFREG | 0644;
      attr.size = size_;
      attr.uid = owner_;
      attr.gid = owner_;
    }

    switch (in.opcode) {
      case FUSE_INIT: {
        fuse_init_out init{};
        init.major = FUSE_KERNEL_VERSION;
        init.minor = FUSE_KERNEL_MINOR_VERSION;
        init.max_write = 4096;
        init.time_gran = 1;
        Answer(device_, in.unique, 0, &init, sizeof init);
        break;
      }
      case FUSE_LOOKUP: {
        if (std::strcmp(body, "held") != 0) {
          Answer(device_, in.unique, -ENOENT);
          break;
        }
        fuse_entry_out entry{};
        // The validity times stay zero, so the kernel does not rely on a cached name or status but
        // asks again.
        entry.nodeid = kHeld;
        attr.ino = kHeld;
        attr.mode = S_IFREG | 0644;
        attr.size = size_;
        attr.uid = owner_;
        attr.gid = owner_;
        entry.attr = attr;
        Answer(device_, in.unique, 0, &entry, sizeof entry);
        break;
      }
      case FUSE_GETATTR: {
        fuse_attr_out out{};
        out.attr = attr;
        Answer(device_, in.unique, 0, &out, sizeof out);
        break;
      }
      case FUSE_STATFS: {
        fuse_statfs_out out{};
        out.st.bsize = 4096;
        out.st.namelen = 255;
        out.st.frsize = 4096;
        Answer(device_, in.unique, 0, &out, sizeof out);
        break;
      }
      case FUSE_OPEN:
      case FUSE_OPENDIR: {
        if (in.opcode == FUSE_OPEN) opened_ = true;
        fuse_open_out out{};
        Answer(device_, in.unique, 0, &out, sizeof out);
        break;
      }
      case FUSE_READ:
        // Not answered: the reader waits until the connection is broken off.
        if (!read_asked_) first_read = Clock::now();
        // The time is set by the first read alone, so later ones do not extend the limit: a first
        // read at 3 s ends the service at about 13 s.
        read_asked_ = true;
        break;
      case FUSE_FLUSH:
      case FUSE_RELEASE:
      case FUSE_RELEASEDIR:
        Answer(device_, in.unique, 0);
        break;
      case FUSE_INTERRUPT:
      // The protocol expects no reply to the forget requests, and an interrupt is passed over so
      // that the read it concerns keeps waiting.
      case FUSE_FORGET:
      case FUSE_BATCH_FORGET:
        break;
      default:
        // ENOSYS tells the kernel that the operation is not offered, so that the caller does not
        // hang on it as on a read.
        Answer(device_, in.unique, -ENOSYS);
        break;
    }
  }
  // Closing the device, the connection's only handle, breaks the connection off:
  // every request still waiting fails.
  close(device_);
  // Tells the destructor that nothing is left to close.
  device_ = -1;
}
