/*
 * Builds an identity for an open file from several kernel queries: fstat for the numbers, then the
 * best file-system name to be had, then generation and birth time. Only a failed fstat gives no
 * key; the other queries leave their part empty or pass on to the next choice. An installed hook
 * may alter the finished key.
 */
#include "platform/lasting_file_key.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace platform {

namespace {

// Linux 6.5's FS_IOC_GETFSUUID, which older headers lack.
struct FsUuid {
  std::uint8_t len = 0;
  std::array<std::uint8_t, 16> uuid{};
};
// The ioctl number encodes the size of FsUuid, 17 bytes, so the struct's layout has to stay as it
// is.
constexpr unsigned long kGetFsUuid = _IOR(0x15, 0, FsUuid);

std::function<void(LastingFileKey&)>& key_hook() {
  static std::function<void(LastingFileKey&)> hook;
  return hook;
}

std::string hex_of(const std::uint8_t* bytes, std::size_t size) {
  std::string hex;
  for (std::size_t i = 0; i < size; ++i) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
    hex += pair;
  }
  return hex;
}

std::string hex_of(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(value));
  return text;
}

// The kernel's own encoding of a device number, which file systems
// without an identity of their own give as their f_fsid.
std::uint64_t kernel_device_code(dev_t device) {
  const std::uint64_t major = ::major(device), minor = ::minor(device);
  // Major 8 and minor 1 give 0x801; minor bits above the low byte move up by 12, so minor 256 adds
  // 0x100000.
  return (minor & 0xff) | (major << 8) | ((minor & ~std::uint64_t{0xff}) << 12);
}

std::string file_system_name(int fd, const struct stat& info) {
  FsUuid uuid;
  uuid.len = static_cast<std::uint8_t>(uuid.uuid.size());
  if (::ioctl(fd, kGetFsUuid, &uuid) == 0 && uuid.len > 0 && uuid.len <= uuid.uuid.size() &&
      std::any_of(uuid.uuid.begin(), uuid.uuid.begin() + uuid.len, [](std::uint8_t b) { return b != 0; }))
    return "u" + hex_of(uuid.uuid.data(), uuid.len);
  struct statfs fs{};
  if (::fstatfs(fd, &fs) == 0) {
    std::uint32_t id[2];
    static_assert(sizeof id == sizeof fs.f_fsid);
    // Copied as bytes so as not to depend on the member names of fsid_t; the first word becomes
    // the low half.
    std::copy_n(reinterpret_cast<const std::uint8_t*>(&fs.f_fsid), sizeof id, reinterpret_cast<std::uint8_t*>(id));
    const std::uint64_t fsid = std::uint64_t{id[1]} << 32 | id[0];
    // An id made from the device number would change along with it, so it does not count as a
    // name. It is compared in both the kernel's and the C library's encoding.
    if (fsid != 0 && fsid != kernel_device_code(info.st_dev) && fsid != static_cast<std::uint64_t>(info.st_dev))
      return "f" + hex_of(fsid);
  }
  return "d" + hex_of(static_cast<std::uint64_t>(info.st_dev));
}

}  // namespace

std::optional<LastingFileKey> lasting_file_key(int fd) {
  struct stat info{};
  if (::fstat(fd, &info) != 0) return std::nullopt;
  LastingFileKey key{file_system_name(fd, info), static_cast<std::uint64_t>(info.st_dev),
                     static_cast<std::uint64_t>(info.st_ino), std::nullopt, std::nullopt};
  int generation = 0;
  // Only regular files are asked: on a device node the request would go to its driver.
  if (S_ISREG(info.st_mode) && ::ioctl(fd, FS_IOC_GETVERSION, &generation) == 0)
    key.generation = static_cast<std::uint32_t>(generation);
  struct statx born{};
  // statx can succeed without a birth time; the returned mask tells whether one was filled in.
  if (::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &born) == 0 && (born.stx_mask & STATX_BTIME) != 0)
    key.birth_ns = static_cast<std::int64_t>(born.stx_btime.tv_sec) * 1'000'000'000 + born.stx_btime.tv_nsec;
  if (key_hook()) key_hook()(key);
  return key;
}

bool keyed_by_device(const LastingFileKey& key) { return key.file_system.starts_with('d'); }

bool same_file_born(const LastingFileKey& a, const LastingFileKey& b) {
  // A value missing on either side agrees with anything. File system and inode are not compared
  // here, so the caller has to match those first.
  const auto agree = [](const auto& x, const auto& y) { return !x || !y || *x == *y; };
  return agree(a.generation, b.generation) && agree(a.birth_ns, b.birth_ns);
}

void set_lasting_file_key_hook(std::function<void(LastingFileKey&)> hook) { key_hook() = std::move(hook); }

}  // namespace platform
