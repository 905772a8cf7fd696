// Request and answer frames of the remote-control socket.
#include <cstdlib>
#include <span>

#include "platform/remote/remote_frame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace platform::remote;
  const std::span<const std::uint8_t> bytes(data, size);
  Request request;
  if (read_request(bytes, request) == FrameStatus::complete) {
    // A request reported complete must keep to the text limit and lie, header included, within the
    // bytes received.
    if (request.text.size() > max_request_text || request.text.size() + request_header_size > size) std::abort();
    Request again;
    // Writing and reading back stay in one condition, as a temporary returned by write_request
    // lives only until the condition ends.
    if (read_request(std::span(reinterpret_cast<const std::uint8_t*>(write_request(request.number, request.text).data()),
                               request.text.size() + request_header_size),
                     again) != FrameStatus::complete ||
        again.text != request.text)
      std::abort();
  }
  // Shorter input cannot fill the fixed-size span; of longer input only the first answer_size
  // bytes are read.
  if (size >= answer_size) {
    const Answer answer = read_answer(bytes.first<answer_size>());
    if (read_answer(write_answer(answer)) != answer) std::abort();
  }
  return 0;
}
