/*
 * Checks the program, home and user settings folders. ScopedEnv changes a variable in its
 * constructor and puts the former state back in its destructor, so each test leaves the
 * environment as it found it.
 */
#include "platform/places.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied, because getenv's pointer may go stale once setenv or unsetenv runs. An old_ without
    // a value means the variable was unset, which is not the same as set to "".
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the scope, as the literals used here do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(Places, ProgramFolderHoldsTheRunningExecutable) {
  const std::filesystem::path folder = platform::program_folder();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_TRUE(std::filesystem::exists(folder / "platform_tests"));
}

TEST(Places, HomeFolderIsTheEnvironmentsOwn) {
  {
    ScopedEnv home("HOME", "/home/someone");
    EXPECT_EQ(platform::home_folder(), "/home/someone");
  }
  ScopedEnv home("HOME", nullptr);
  EXPECT_TRUE(platform::home_folder().empty());
}

TEST(Places, UserSettingsFolderTakesOnlyAbsoluteNames) {
  struct Case {
    const char* config;
    const char* home;
    const char* expected;
  };
  // A relative or empty XDG_CONFIG_HOME gives way to .config under HOME; without an absolute HOME
  // either, the answer is empty.
  const Case cases[] = {
      {"/cfg", "/home/u", "/cfg/kobu"},
      {"relative", "/home/u", "/home/u/.config/kobu"},
      {nullptr, "/home/u", "/home/u/.config/kobu"},
      {"", "/home/u", "/home/u/.config/kobu"},
      {nullptr, "relative", ""},
      {nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    ScopedEnv config("XDG_CONFIG_HOME", c.config);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(platform::user_settings_folder(), std::filesystem::path(c.expected))
        << (c.config ? c.config : "(unset)") << " / " << (c.home ? c.home : "(unset)");
  }
}

}  // namespace
