/*
 * Fetches an http or https address into a file with libcurl, within limits on size, time and
 * redirects. download_to_file checks the address, opens an AtomicFileWriter on the target and
 * blocks while curl calls write_body for each piece and, if the caller gave a cancel function,
 * check_cancel. The writer's commit() is reached only when the transfer and the status check have
 * both succeeded. The process-wide limits sit behind a mutex and are copied in and out.
 */
#include "platform/web/download.h"

#include "platform/atomic_file.h"

#include <curl/curl.h>

#include <cstdlib>
#include <cctype>
#include <memory>
#include <mutex>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

std::mutex limits_mutex;
DownloadLimits current_limits;

void init_curl_once() {
  // curl's global setup must be done once before handles are made, even when several threads start
  // their first download together.
  static std::once_flag once;
  std::call_once(once, [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    std::atexit([] { curl_global_cleanup(); });
  });
}

// Only the text is lowercased, so the prefix must be given in lowercase.
bool starts_with_nocase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// Stored addresses may hold blanks and Shift-JIS bytes, which an URL may not.
std::string escape_url(std::string_view url) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : url) {
    const auto c = static_cast<unsigned char>(ch);
    // A blank becomes %20 and byte 0x83 becomes %83. A "%" is left alone, so an address that is
    // already escaped is not escaped twice.
    if (c <= 0x20 || c >= 0x7F) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0xF];
    } else {
      out += ch;
    }
  }
  return out;
}

// What write_body needs between calls; it lives on download_to_file's stack for the length of the
// transfer.
struct Transfer {
  AtomicFileWriter* file;
  std::uint64_t received = 0;
  std::uint64_t max_bytes;
  bool failed = false;
};

std::size_t write_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  t->received += bytes;
  // Counted here because a server need not announce a size, and tested before writing, so no piece
  // that passes the limit reaches the file.
  if (t->received > t->max_bytes || !t->file->write({data, bytes})) {
    t->failed = true;
    return 0;  // makes curl stop with a write error
  }
  return bytes;
}

int check_cancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // Points at the caller's own function object, which must stay alive until curl_easy_perform
  // returns.
  const auto* cancelled = static_cast<const std::function<bool()>*>(user);
  return (*cancelled)() ? 1 : 0;  // non-zero aborts the transfer
}

struct CurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

}  // namespace

DownloadLimits download_limits() {
  // Returned as a copy, so a caller's limits do not change when another thread sets new ones.
  std::lock_guard lock(limits_mutex);
  return current_limits;
}

void set_download_limits(const DownloadLimits& limits) {
  std::lock_guard lock(limits_mutex);
  current_limits = limits;
}

bool is_web_address(std::string_view url) {
  return starts_with_nocase(url, "http://") || starts_with_nocase(url, "https://");
}

bool download_to_file(std::string_view url, const fs::path& target, const DownloadLimits& limits) {
  if (!is_web_address(url) || target.empty()) return false;
  init_curl_once();
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) return false;
  AtomicFileWriter part(target);
  if (!part.ok()) return false;
  Transfer transfer{&part, 0, limits.max_bytes};

  const std::string address = escape_url(url);
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, address.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, limits.max_redirects);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect_timeout.count()));
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.total_timeout.count()));
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, limits.low_speed_bytes);
  // Together with the line above: a transfer slower than low_speed_bytes a second for this long is
  // given up, even if the total timeout is far off.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.low_speed_time.count()));
  if (limits.cancelled) {
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, check_cancel);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &limits.cancelled);
    // curl skips the progress callback unless this is turned off.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  }
  // Stops early when the size is known beforehand; write_body covers the other case.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.max_bytes));
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  // Keeps curl from using signals for timeouts, which would disturb a program with several
  // threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, write_body);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);

  const CURLcode rc = curl_easy_perform(c);
  if (rc != CURLE_OK || transfer.failed) return false;
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  if (status >= 400) return false;
  return part.commit();
}

}  // namespace platform
