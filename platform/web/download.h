#pragma once
// Blocking download of one web address into a host file. Only http and
// https are spoken; the file appears under its name only when the whole
// body arrived, so a failure never leaves a partial file behind.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

namespace platform {

struct DownloadLimits {
  std::uint64_t max_bytes = std::uint64_t{200} * 1024 * 1024;
  std::chrono::milliseconds connect_timeout{15'000};
  std::chrono::milliseconds total_timeout{300'000};
  // A transfer that moves fewer bytes a second than this for the time
  // below ends: a server that accepts and then says nothing.
  long low_speed_bytes = 1024;
  std::chrono::seconds low_speed_time{10};
  long max_redirects = 5;
  // Asked about once a second while the transfer runs; true ends it.
  std::function<bool()> cancelled;
};

// The limits in force, set from the settings at start.
DownloadLimits download_limits();
void set_download_limits(const DownloadLimits& limits);

// True when the address is an http or https address (letter case ignored).
bool is_web_address(std::string_view url);

// Downloads url into target (replacing an existing file only on success).
// Fails on other schemes, HTTP status 400 and above, more redirects than
// allowed, a body above max_bytes, a time or speed limit, a cancel or a
// broken transfer.
bool download_to_file(std::string_view url, const std::filesystem::path& target,
                      const DownloadLimits& limits = download_limits());

}  // namespace platform
