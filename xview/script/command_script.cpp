// The command script interpreter: one word and its arguments per
// statement, statements run in order, each passing on the time offset.
#include <string>

#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"
#include "xview/script/script_statements.h"

namespace script {

namespace {

// One entry of the word table. When compared is not 0 it equals the length of name, which makes
// the entry match any word that begins with it.
struct Word {
  const char* name;
  std::size_t compared;        // 0: the whole word
  double (*run)(Statement&);  // null: accepted without effect
  bool pose_fields;
};

// Tried in this order; the first match runs.
constexpr Word kWords[] = {
    {"chdisp", 0, RunChdisp, false},  {"popview", 0, RunPopview, false}, {"mkitem", 0, RunMkitem, false},
    {"chpara", 6, RunChpara, false},  {"chcol", 5, RunChcol, false},     {"chcpos", 0, RunChcpos, false},
    {"hit", 0, RunHit, false},        {"eye", 0, RunEye, false},        {"jimaku", 0, RunJimaku, false},
    {"eyepos", 0, RunEyepos, false},  {"window", 0, nullptr, false},     {"pose", 0, RunPose, true},
    {"stage", 0, RunStage, true},
};

// With 6 characters compared, "chparam" finds "chpara" but the shorter "chpar" does not. The word
// must already be lower case, as ReadWord leaves it, because the comparison is exact.
const Word* FindWord(const std::string& word) {
  for (const Word& w : kWords) {
    const bool same = w.compared == 0 ? word == w.name : word.compare(0, w.compared, w.name) == 0;
    if (same) return &w;
  }
  return nullptr;
}

}  // namespace

ScriptContext MakeContext(const XView& view, int trunk, int item) {
  ScriptContext context{trunk, item, -1};
  if (trunk > 0) {
    const XTrunk* own = view.GetTrunk(trunk);
    if (own != nullptr && own->parent != nullptr) context.parent = own->parent->number;
  }
  return context;
}

}  // namespace script

// Each statement gets the offset the one before it returned, and the last one is the result. Null
// text returns the offset it was given.
double XView::RunCommandScript(const char* text, double offset, int trunk, int item) {
  if (text == nullptr) return offset;
  const script::ScriptContext context = script::MakeContext(*this, trunk, item);
  for (const std::string& statement : script::SplitStatements(text)) {
    const script::StatementWord word = script::ReadWord(statement);
    const script::Word* known = script::FindWord(word.word);
    // An unknown word, or one without a run function, is passed over and leaves the offset as it
    // was; the statements after it still run.
    if (known == nullptr || known->run == nullptr) continue;
    // A substr call starting at npos would throw, so a word without arguments gets an empty view,
    // and its fields are at their end from the start.
    const std::string_view arguments =
        word.arguments == std::string::npos ? std::string_view{} : std::string_view(statement).substr(word.arguments);
    script::StatementFields fields(arguments,
                                   known->pose_fields ? script::PoseSeparators() : script::FieldSeparators());
    // The statement holds references to the fields and the context, so it is valid for this one
    // turn of the loop.
    script::Statement run{*this, fields, context, offset};
    offset = known->run(run);
  }
  return offset;
}
