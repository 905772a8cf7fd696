/*
 * Makes an ext4 image with mkfs.ext4 and mounts it through a loop device, which needs root. The
 * constructor settles made_ once; mount() refuses without it, and a loop_fd_ of -1 marks the
 * object as not mounted. The destructor unmounts but leaves the image file, so a later object can
 * take it up with anew false.
 */
#include "tests/platform/loop_ext4.h"

#include <fcntl.h>
#include <linux/loop.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace test_support {

namespace fs = std::filesystem;

namespace {

constexpr auto kImageSize = 16 * 1024 * 1024;
// A loop device just let go of may be busy for a moment.
constexpr int kAttachAttempts = 50;

}  // namespace

LoopExt4::LoopExt4(const fs::path& image, bool anew) : image_(image) {
  if (::geteuid() != 0) return;
  if (!anew) {
    made_ = fs::exists(image);
    return;
  }
  const int fd = ::open(image.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const bool sized = ::ftruncate(fd, kImageSize) == 0;
  ::close(fd);
  // -F keeps mkfs.ext4 from stopping over a target that is a plain file.
  const std::string command = "mkfs.ext4 -q -F '" + image.string() + "' >/dev/null 2>&1";
  made_ = sized && std::system(command.c_str()) == 0;
}

LoopExt4::~LoopExt4() { unmount(); }

bool LoopExt4::mount(const fs::path& at, std::optional<int> number) {
  if (!made_ || loop_fd_ >= 0) return false;
  const int image = ::open(image_.c_str(), O_RDWR | O_CLOEXEC);
  if (image < 0) return false;
  // Only EBUSY is tried again, 50 times at 20 ms, about one second in all. With no number given,
  // each try asks for a free device afresh.
  for (int attempt = 0; attempt < kAttachAttempts && loop_fd_ < 0; ++attempt) {
    int n = number.value_or(-1);
    if (n < 0) {
      const int control = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
      n = control < 0 ? -1 : ::ioctl(control, LOOP_CTL_GET_FREE);
      if (control >= 0) ::close(control);
    }
    const int loop = n < 0 ? -1 : ::open(("/dev/loop" + std::to_string(n)).c_str(), O_RDWR | O_CLOEXEC);
    if (loop >= 0 && ::ioctl(loop, LOOP_SET_FD, image) == 0) {
      // The descriptor stays open while mounted, because unmount() needs it for LOOP_CLR_FD.
      loop_fd_ = loop;
      number_ = n;
    } else {
      // errno is read before close() can overwrite it.
      const bool busy = loop >= 0 && errno == EBUSY;
      if (loop >= 0) ::close(loop);
      if (!busy) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ::close(image);
  if (loop_fd_ < 0) return false;
  fs::create_directories(at);
  if (::mount(("/dev/loop" + std::to_string(number_)).c_str(), at.c_str(), "ext4", 0, nullptr) != 0) {
    ::ioctl(loop_fd_, LOOP_CLR_FD, 0);
    ::close(loop_fd_);
    loop_fd_ = -1;
    return false;
  }
  at_ = at;
  return true;
}

void LoopExt4::unmount() {
  if (loop_fd_ < 0) return;
  ::umount2(at_.c_str(), 0);
  ::ioctl(loop_fd_, LOOP_CLR_FD, 0);
  ::close(loop_fd_);
  loop_fd_ = -1;
  number_ = -1;
}

}  // namespace test_support
