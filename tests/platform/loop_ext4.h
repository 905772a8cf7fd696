#pragma once
// A small ext4 file system of its own, in an image file, mounted through a
// loop device where the test may (root, mkfs.ext4 and loop devices at
// hand): a file system whose device number a test can change by mounting
// it again through another loop device, or give to another file system.

#include <filesystem>
#include <optional>

namespace test_support {

class LoopExt4 {
 public:
  // Makes the image anew, or takes one made before; made() is false where
  // it cannot be.
  explicit LoopExt4(const std::filesystem::path& image, bool anew = true);
  ~LoopExt4();
  LoopExt4(const LoopExt4&) = delete;
  LoopExt4& operator=(const LoopExt4&) = delete;

  bool made() const { return made_; }
  // Mounts the image at the folder through a free loop device, or through
  // loop device `number`; false where it cannot.
  bool mount(const std::filesystem::path& at, std::optional<int> number = std::nullopt);
  // Unmounts it and lets go of its loop device.
  void unmount();
  // The loop device's number while mounted.
  int number() const { return number_; }

 private:
  std::filesystem::path image_;
  std::filesystem::path at_;
  bool made_ = false;
  int loop_fd_ = -1;
  int number_ = -1;
};

}  // namespace test_support
