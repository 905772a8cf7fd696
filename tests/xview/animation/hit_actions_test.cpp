// Hit events run at the tick: their tags, their trailing conditions and a
// jump to another model.
#include "common/media/mmtimer.h"
#include "common/text/heap_string.h"
#include "platform/path_map.h"
#include "scene/tree/xleaves.h"
#include "scene/record/cobjecta.h"
#include "scene/tree/xtrunk.h"
#include "tests/support/recording_desktop.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_dir.h"
#include "tests/xview/animation/animation_fixture.h"

namespace {

using xview_test::AnimationFixture;

class HitActions : public AnimationFixture {
 protected:
  // Queues the hit text acting for the trunk's item 1, due now, and ticks.
  void hit(int trunk, const std::string& action, const std::string& more = "0;") {
    // The default "0;" is a delay of zero, so the event is due by the time of the tick below.
    // Other values of more add the fields after the delay.
    view.ScheduleAction(("H;" + std::to_string(trunk) + ";1;" + action + ";" + more).c_str(), now(), 0);
    view.AnimationTick();
  }
  std::vector<std::string> hit_texts() const {
    std::vector<std::string> texts;
    // The owner keeps what it has received, so the list grows over a test and later checks include
    // the earlier texts.
    for (const auto& r : owner.with(JCOM_HIT_TEXT)) texts.push_back(r.text);
    return texts;
  }
  void name_item(int trunk, const char* name) {
    COBJECTA& r = view.GetTrunk(trunk)->item(1)->record();
    r.name.Set(name);
  }
  test_support::ScriptedPrompter prompts;
};

TEST_F(HitActions, TextTagsReachTheOwner) {
  const int t = box_with_actions("");
  view.GetTrunk(t)->head_record().name.Set("door");
  view.GetTrunk(t)->PutAttribute("colour", "red", nullptr, 1);
  // A tag may stand in square or in angle brackets. "#name" reads the name of the trunk, other
  // words look up an attribute, and an unknown attribute sends nothing: four hits give three
  // texts.
  hit(t, "[tovb=hello]");
  hit(t, "<atrtovb=#name>");
  hit(t, "[atrtovb=colour]");
  hit(t, "[atrtovb=unknown]");
  EXPECT_EQ(hit_texts(), (std::vector<std::string>{"hello", "atr:#name=door", "atr:colour=red"}));
}

TEST_F(HitActions, StopClearsBothQueuesAndItsConditionStillQueuesClickActions) {
  const int a = box_with_actions("");
  const int b = box_with_actions("h;[tovb=b];0", 500);
  name_item(b, "bell");
  // Both entries lie a minute ahead, so they can leave the queues only through the stop and not by
  // running.
  view.QueueTimedCommand("later", xview_test::plus_ms(kStart, 60000), 0, 0, 0);
  view.ScheduleAction("H;0;0;[tovb=later];60;", kStart, 0);
  view.StartAnimationTimer();
  // The stop clears the queues first and then applies the condition behind its bracket. In the
  // other order the click action of b would be cleared as well.
  hit(a, "[stop]*=*(bell)");
  EXPECT_FALSE(mmtimer_running(view.timer_slot));
  EXPECT_TRUE(view.actions.timed_commands.empty());
  ASSERT_EQ(view.actions.scheduled_events.size(), 1u) << "only the triggered item's action";
  EXPECT_EQ(view.actions.scheduled_events[0].text, std::to_string(b) + ";1;[tovb=b];0");
  // The action of b is queued but has not run, because the stop ended this pass.
  EXPECT_TRUE(hit_texts().empty());

  // Alone in the queue, the stop still ends the pass: what its condition
  // started waits for the timer.
  view.actions.scheduled_events.clear();
  view.StartAnimationTimer();
  hit(a, "[stop]*=*(bell)");
  EXPECT_FALSE(mmtimer_running(view.timer_slot));
  ASSERT_EQ(view.actions.scheduled_events.size(), 1u);
  EXPECT_TRUE(hit_texts().empty());
  // The stop turned the timer off and a queued action doesn't turn it on again, so the test starts
  // it before the tick that runs b.
  view.StartAnimationTimer();
  view.AnimationTick();
  EXPECT_EQ(hit_texts(), (std::vector<std::string>{"b"}));
}

TEST_F(HitActions, TheTrailingConditionStartsOtherItemsButNotTheActingOne) {
  const int a = box_with_actions("h;[tovb=a];0");
  const int b = box_with_actions("h;[tovb=b];0|h2;[tovb=b2];0", 500);
  name_item(a, "bell");
  name_item(b, "bell");
  // The last field is the class to start in the matching items: 1 takes "h" alone, and 0 further
  // down takes "h" and "h2". Item a matches the condition too but is left out because it is the
  // acting item.
  hit(a, "*=*(bell)", "0;0;-1;1");
  view.AnimationTick();
  EXPECT_EQ(hit_texts(), (std::vector<std::string>{"b"})) << "phase 1 of b only";
  // An unknown tag does nothing itself, and the condition behind it still applies.
  hit(a, "[nothing]*=*(bell)", "0;0;-1;0");
  view.AnimationTick();
  EXPECT_EQ(hit_texts(), (std::vector<std::string>{"b", "b", "b2"}));
  // The ';' ends the action field, so the condition falls outside it and is not read as one. The
  // count goes from 3 to 4 through "x" alone.
  hit(a, "[tovb=x];*=*(bell)");
  EXPECT_EQ(hit_texts().size(), 4u) << "a condition after the field's end is no condition";
  EXPECT_TRUE(view.actions.scheduled_events.empty());
}

TEST_F(HitActions, PosesPlayOnlyWithACondition) {
  const int a = box_with_actions("");
  hit(a, "[pose=open]");
  // The ';' closes the action field right behind the tag, so this hit has no condition either and
  // no group is made.
  hit(a, "[pose=open];");
  EXPECT_TRUE(view.actions.groups.empty());
}

TEST_F(HitActions, AnExcomSetQueuesItsLinesWithTheActingContext) {
  const int a = box_with_actions("");
  view.excom_sets.push_back(ExcomSet{{"one", "two"}, "lights:1", 0, 0});
  view.excom_sets.push_back(ExcomSet{{"three"}, "doors", 0, 0});
  // The set is found by the name before the ':', so "doors:7" picks the second set, whose index is
  // 1. Its line is queued with the trunk and item of the hit that asked for it.
  hit(a, "[excoms=doors:7]");
  ASSERT_EQ(view.actions.timed_commands.size(), 1u);
  EXPECT_EQ(view.actions.timed_commands[0].text, "three");
  EXPECT_EQ(view.actions.timed_commands[0].set_index, 1);
  EXPECT_EQ(view.actions.timed_commands[0].trunk, a);
  EXPECT_EQ(view.actions.timed_commands[0].item, 1);
  // No set has this name, so nothing new is queued. The tick inside hit() is what runs the line
  // left from before.
  hit(a, "[excoms=none]");
  EXPECT_TRUE(view.actions.timed_commands.empty()) << "the line ran at this tick";
}

TEST_F(HitActions, AViewLinkStoresItsValuesAndTheTrunk) {
  const int a = box_with_actions("");
  // The first nine numbers fill the eye origin, the marker origin and the scale, three for each.
  // The tenth is the distance and the twelfth the pitch factor. A scale of 0 is stored as it
  // stands and not replaced by a default.
  hit(a, "[viewrendou=1:2:3:4:5:6:0:1:2:500:1.5:2]");
  EXPECT_EQ(view.view_linked_trunk, view.GetTrunk(a));
  EXPECT_DOUBLE_EQ(view.camera.eye_marker.eye_origin[2], 3);
  EXPECT_DOUBLE_EQ(view.camera.eye_marker.marker_origin[0], 4);
  EXPECT_DOUBLE_EQ(view.camera.eye_marker.scale[0], 0);
  EXPECT_DOUBLE_EQ(view.camera.eye_marker.scale[2], 2);
  EXPECT_DOUBLE_EQ(view.eye_marker_distance, 500);
  EXPECT_DOUBLE_EQ(view.camera.eye_marker.pitch_factor, 2);
  // A thirteenth number of 0 drops the link to the trunk.
  hit(a, "[viewrendou=1:2:3:4:5:6:0:1:2:500:1.5:2:0]");
  EXPECT_EQ(view.view_linked_trunk, nullptr);
}

TEST_F(HitActions, NothingRunsWhileActionsAreOff) {
  const int a = box_with_actions("");
  // The event goes in before the switch is set, so it is the tick that has to hold it back, not
  // the queuing.
  view.ScheduleAction(("H;" + std::to_string(a) + ";1;[tovb=x];0;").c_str(), now(), 0);
  view.actions_off = 1;
  view.AnimationTick();
  EXPECT_TRUE(hit_texts().empty());
}

class HitJump : public HitActions {
 protected:
  HitJump() {
    // Drive K stands for the temporary folder. With both folders of the view set to it, a bare
    // name in a tag leads to a file there.
    platform::path_map().map_drive('K', temp.path());
    str_copy_bounded(view.model_folder, "K:\\", kViewTextSize);
    str_copy_bounded(view.open_folder, "K:\\", kViewTextSize);
  }
  // The drive map outlives the test, so it is cleared here, before the temporary folder it points
  // to goes with the members.
  ~HitJump() override { platform::path_map().clear(); }
  test_support::TempDir temp;
};

TEST_F(HitJump, AJumpOpensTheModelAndStartsItsStartActions) {
  const int t = box_with_actions("h;[tovb=opened];0");
  name_item(t, "start");
  // The item's name and this attribute fit the condition "start=start(start)" that StartHitActions
  // queues, so opening the model sets off this item's action.
  view.GetTrunk(t)->PutAttribute("start", "start", nullptr, 1);
  ASSERT_EQ(view.SaveModel("K:\\b.fig", 1), 1);
  view.NewModel();
  view.SaveModel("K:\\a.fig", 1);
  const int here = box_with_actions("");
  // The prompt shows the real path and not the K: form. The text is split before the B because a
  // hex escape takes in the hex digits that follow it, and \x81B would be read as one value.
  prompts.expect("\x83W\x83\x83\x83\x93\x83v\x82\xb5\x82\xdc\x82\xb7\x81" "B", (temp.path() / "b.fig").string(),
                 platform::kIdOk);
  view.StartAnimationTimer();
  hit(here, "[jump=b.fig]");
  EXPECT_STREQ(view.model_file_name, "b.fig");
  // The jump replaced the model in the middle of a step, so the step must not go on with entries
  // of the old one. The timer keeps running for the new model's entry.
  EXPECT_EQ(view.actions.last_step_result, 0) << "the replaced model's step ends";
  EXPECT_TRUE(mmtimer_running(view.timer_slot)) << "its start actions wait";
  ASSERT_EQ(view.actions.scheduled_events.size(), 1u);
  view.AnimationTick();
  EXPECT_EQ(hit_texts(), (std::vector<std::string>{"opened"}));
  EXPECT_EQ(owner.with(JCOM_MODEL_PATH_CHANGED).size(), 1u);
}

TEST_F(HitJump, AJumpWithACameraFlagAndAConditionAppliesItToTheNewModel) {
  const int t = box_with_actions("h;[tovb=opened];0");
  name_item(t, "bell");
  ASSERT_EQ(view.SaveModel("K:\\b.fig", 1), 1);
  view.SetRootModified();
  view.m_jump_free = 1;  // no question, though the model is modified
  // The part behind the file name is the camera flag. The condition is applied once the new model
  // is open, so it finds the "bell" that was saved in b.fig.
  hit(t, "[jump=b.fig:1]*=*(bell)");
  EXPECT_STREQ(view.model_file_name, "b.fig");
  ASSERT_EQ(view.actions.scheduled_events.size(), 1u);
  // Searching backwards from position 0 can match at the very start alone, so this checks how the
  // text begins and leaves its end open.
  EXPECT_EQ(view.actions.scheduled_events[0].text.rfind(std::to_string(t) + ";1;[tovb=opened]", 0), 0u);
  view.AnimationTick();
  EXPECT_EQ(hit_texts(), (std::vector<std::string>{"opened"}));
}

TEST_F(HitJump, ACancelledJumpKeepsTheModel) {
  const int t = box_with_actions("");
  ASSERT_EQ(view.SaveModel("K:\\b.fig", 1), 1);
  // The modified mark adds the first two lines of the question; the path follows them on its own
  // line.
  view.SetRootModified();
  prompts.expect("\x83W\x83\x83\x83\x93\x83v\x82\xb5\x82\xdc\x82\xb7\x81" "B", (temp.path() / "b.fig").string(),
                 platform::kIdCancel);
  hit(t, "[jump=b.fig:1]");
  // Stops the test here if no prompt came, since back() on an empty list is undefined.
  ASSERT_FALSE(prompts.seen().empty());
  // データに変更があります。 / 先に進みますか？, then the path as the user
  // knows it, each on its line.
  EXPECT_EQ(prompts.seen().back().text,
            "\x83" "f\x81[\x83^\x82\xc9\x95\xcf\x8dX\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb7\x81" "B\r\n"
            "\x90\xe6\x82\xc9\x90i\x82\xdd\x82\xdc\x82\xb7\x82\xa9\x81H\r\n" +
                (temp.path() / "b.fig").string() + "\r\n");
  EXPECT_EQ(prompts.seen().back().style, platform::kMbOkCancel);
  // The box still has its two items and the owner got no new path, so the cancel left the old
  // model open.
  EXPECT_EQ(view.GetTrunk(t)->item_count(), 2);
  EXPECT_EQ(view.keep_camera, 1);
  EXPECT_TRUE(owner.with(JCOM_MODEL_PATH_CHANGED).empty());
}

// プログラムの起動
const char* const kProgramCaption = "\x83v\x83\x8d\x83O\x83\x89\x83\x80\x82\xcc\x8bN\x93\xae";

TEST_F(HitJump, DocumentsPagesAndSoundsGoThroughTheDesktop) {
  test_support::RecordingDesktop desktop;
  temp.write("doc.txt", "text");
  temp.write("sub/ding.wav", "RIFF");
  const int a = box_with_actions("");
  hit(a, "[open=doc.txt]");
  // A web address goes to the desktop as written, while the names in the other tags are looked up
  // on drive K and arrive as host paths.
  hit(a, "[web=https://example.org/x]");
  hit(a, "[explore=sub]");
  hit(a, "[wav=sub\\ding.wav]");
  hit(a, "[wavs=sub\\ding.wav]");
  // The file doesn't exist, so the desktop is not asked to play it: three sound tags give two
  // played files.
  hit(a, "[wav=none.wav]");
  const auto help = [&](const char* base) {
    str_copy_bounded(view.m_help_path, base, kViewTextSize);
    // The message is sent and not posted, so the pointer to the page name is used before this call
    // returns.
    platform::send_message(view.main_window, JCOM_OPEN_LINK, reinterpret_cast<platform::WParam>("page.html"));
  };
  temp.write("help/page.html", "<p>");
  help("https://kobu.example.org/help/");
  help("K:\\help\\");
  // Three come from the open, web and explore tags and two from the help pages. The help base
  // decides the form: a web base is joined as an address, a folder on K becomes a file path.
  ASSERT_EQ(desktop.opened.size(), 5u);
  EXPECT_EQ(std::filesystem::path(desktop.opened[0]), temp.path() / "doc.txt");
  EXPECT_EQ(desktop.opened[1], "https://example.org/x");
  EXPECT_EQ(std::filesystem::path(desktop.opened[2]), temp.path() / "sub");
  EXPECT_EQ(desktop.opened[3], "https://kobu.example.org/help/page.html");
  EXPECT_EQ(std::filesystem::path(desktop.opened[4]), temp.path() / "help" / "page.html");
  ASSERT_EQ(desktop.played.size(), 2u);
  EXPECT_EQ(desktop.played[0], temp.path() / "sub" / "ding.wav");
  EXPECT_TRUE(desktop.started.empty());
}

// Names and values past the old fixed buffers are taken whole: a document
// below folders of 2,250 bytes opened or shown as a web page, and an
// attribute value of 3,000 bytes; the short ones are the controls.
TEST_F(HitJump, LongNamesAndValuesAreTakenWhole) {
  test_support::RecordingDesktop desktop;
  const int a = box_with_actions("");
  // Folder names of 250 bytes give a path of about 250 bytes at depth 1 and over 2,250 at depth 9.
  for (const int depth : {1, 9}) {
    SCOPED_TRACE(depth);
    desktop.opened.clear();
    std::string stored, host;
    for (int i = 0; i < depth; ++i) {
      const std::string folder(250, static_cast<char>('a' + i));
      // The tag gets the path with backslashes, as a model stores it; the host path for the file
      // and the comparison uses slashes.
      stored += folder + "\\";
      host += folder + "/";
    }
    temp.write(host + "doc.txt", "text");
    hit(a, "[open=" + stored + "doc.txt]");
    // The name is no web address, so the tag falls back to the file below the model's folder and
    // opens the same document.
    hit(a, "[web=" + stored + "doc.txt]");
    ASSERT_EQ(desktop.opened.size(), 2u);
    for (const std::string& opened : desktop.opened)
      EXPECT_EQ(std::filesystem::path(opened), temp.path() / (host + "doc.txt"));
  }
  owner.received.clear();
  for (const std::size_t length : {100u, 3000u}) {
    const std::string value(length, 'v');
    // The same attribute is written twice, so the second round also shows that a long value
    // replaces a short one.
    view.GetTrunk(a)->PutAttribute("long", value.c_str(), nullptr, 1);
    hit(a, "[atrtovb=long]");
  }
  EXPECT_EQ(hit_texts(), (std::vector<std::string>{"atr:long=" + std::string(100, 'v'),
                                                   "atr:long=" + std::string(3000, 'v')}));
}

TEST_F(HitJump, ProgramsFromTheModelNeedTheSettingAndAConfirmation) {
  test_support::RecordingDesktop desktop;
  temp.write("tool", "#!/bin/sh\n");
  // The execute permission makes the file a program for the host, on top of its contents.
  std::filesystem::permissions(temp.path() / "tool", std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add);
  const int a = box_with_actions("");
  prompts.expect(kProgramCaption, "K:\\tool", platform::kIdOk);
  hit(a, "[exec=tool]");
  prompts.expect(kProgramCaption, "K:\\tool", platform::kIdOk);
  // Opening a program file takes the same way as the exec tag, with the same question, and doesn't
  // hand it to the desktop as a document.
  hit(a, "[open=tool]");
  EXPECT_TRUE(desktop.started.empty()) << "refused while programs are not allowed";
  view.allow_model_programs = 1;
  // The setting doesn't replace the question: it is asked again, and the program starts after the
  // OK. In the two rounds before, the OK alone was not enough.
  prompts.expect(kProgramCaption, "K:\\tool", platform::kIdOk);
  hit(a, "[exec=tool]");
  ASSERT_EQ(desktop.started.size(), 1u);
  EXPECT_EQ(desktop.started[0].program, temp.path() / "tool");
  EXPECT_TRUE(desktop.opened.empty());
}

}  // namespace

namespace {

// A prompt that pumps a tick into the view before it answers, as a dialog's
// message loop would.
struct TickingPrompter : platform::Prompter {
  // Registers itself as the prompter for the whole process, so it has to unregister before it
  // goes.
  explicit TickingPrompter(XView& v) : view(v) { platform::set_prompter(this); }
  ~TickingPrompter() override { platform::set_prompter(nullptr); }
  int message_box(std::string_view, std::string_view, unsigned) override {
    // Both members count the queued events, before and after the nested tick. Equal counts mean
    // that the nested tick took nothing out.
    texts_seen_in_prompt = view.actions.scheduled_events.size();
    // Sending runs the tick inside this call, while the outer AnimationTick is still waiting for
    // the answer.
    platform::send_message(view.main_window, JCOM_ANIM_TICK);
    texts_after_nested_tick = view.actions.scheduled_events.size();
    return platform::kIdCancel;
  }
  XView& view;
  std::size_t texts_seen_in_prompt = 0, texts_after_nested_tick = 0;
};

TEST(HitNestedTick, ATickDuringAPromptIsDroppedAndTheOuterPassGoesOn) {
  platform::ManualClock manual(xview_test::at_local({2026, 5, 4, 14, 10, 0, 0, 0}));
  platform::ScopedClock installed(manual);
  xview_test::OwnerWindow owner;
  XView view(owner.handle(), nullptr);
  view.LayoutWindows(0, 320, 240);
  TickingPrompter prompter(view);
  // The modified model makes the jump ask, and the question is what brings in the nested tick.
  view.SetRootModified();
  const platform::LocalTime now = view.GetNow();
  // The jump must come first, so that the second event is still waiting when the prompt opens.
  view.ScheduleAction("H;0;0;[jump=none.fig];0;", now, 0);
  view.ScheduleAction("H;0;0;[tovb=after];0;", now, 0);
  view.AnimationTick();
  // The running jump was already taken out of the queue, so the count is 1 and not 2.
  EXPECT_EQ(prompter.texts_seen_in_prompt, 1u);
  EXPECT_EQ(prompter.texts_after_nested_tick, 1u) << "the nested tick ran nothing";
  EXPECT_TRUE(view.actions.scheduled_events.empty());
  // The text arrives once: the nested tick didn't run the event, and the outer pass went on to it
  // after the cancelled jump.
  ASSERT_EQ(owner.with(JCOM_HIT_TEXT).size(), 1u);
  EXPECT_EQ(owner.with(JCOM_HIT_TEXT)[0].text, "after");
  // The flag must be down again after the pass, or later ticks would be dropped as nested ones.
  EXPECT_FALSE(view.actions.stepping);
}

}  // namespace
