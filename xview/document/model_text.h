#pragma once
// A model file's bytes as the model reader takes them, and whether they
// hold a model at all.

#include <string>
#include <string_view>

// ".peg" bytes unscrambled, then the restore that a scrambled text's
// header asks for (plain text is left as it is).
std::string model_text_of(std::string bytes, bool peg);

// True when a line of the text is a record the model reader knows, or the
// text has no line at all (an empty model). Random bytes, or a file of
// another kind named like a model, are not read as an empty model.
bool text_holds_model(std::string_view text);

// True when the text's first field begins with "passwd" (letter case
// ignored): such a file is kept closed, never read into its trunk.
bool text_is_closed(std::string_view text);
