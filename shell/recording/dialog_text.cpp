/*
 * Shows a UTF-8 message, converted to code page 932, as a warning with one OK button.
 */
#include "shell/recording/dialog_text.h"

#include "platform/prompts.h"

void refuse_input(std::string_view message_utf8) {
  platform::message_box(platform::utf8_to_cp932(message_utf8), platform::utf8_to_cp932("ＫＯＢＵ"),
                        platform::kMbOk | platform::kMbIconWarning);
}
