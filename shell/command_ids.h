/*
 * Gives each command one fixed number under a name, so that menus, toolbars, accelerators and
 * handlers can refer to the same command. The tables in command_tables.cpp list these ids with
 * their texts, and CommandRegistry maps ids to handlers. No two names may share a number:
 * find_menu_entry would stop at the first entry with it, and CommandRegistry::Add would replace
 * the earlier handler. No command may be 0, which the tables use for separators and submenu
 * titles.
 */
#pragma once
// Command ids of the menus, bars, accelerators and popup menus. Stored
// layouts and outside callers know commands by these numbers.

namespace cmd {
// File
inline constexpr int kFileNew = 57600;
inline constexpr int kFileOpen = 57601;
inline constexpr int kFileSave = 57603;
inline constexpr int kFileSaveAs = 57604;
inline constexpr int kPrintSetup = 57606;
// Registered with the same handler as kPrintImageAsShown, so both print the view's picture with
// its background as shown.
inline constexpr int kFilePrint = 57607;
inline constexpr int kPrintPreview = 57609;
// Recent file n has the number 57615 + n, so file 16 is 57631. Only this first id has a menu
// entry; find_menu_entry returns null for the other fifteen. The range can grow by two at most,
// since kEditCopy takes 57634.
inline constexpr int kRecentFirst = 57616;  // 57616..57631: recent files 1..16
inline constexpr int kSaveGathered = 32875;
inline constexpr int kSavePersonalData = 32844;
inline constexpr int kOpenPersonalDataAdd = 32845;
inline constexpr int kWriteOm3 = 32878;
inline constexpr int kAppExit = 57665;
// Edit
inline constexpr int kEditUndo = 57643;
inline constexpr int kEditCut = 57635;
inline constexpr int kEditCopy = 57634;
inline constexpr int kEditPaste = 57637;
// The two pane commands have no menu entry or button string. F6 and Shift+F6 in the accelerator
// table lead to them, and command_string gives them an empty text.
inline constexpr int kNextPane = 57680;
inline constexpr int kPreviousPane = 57681;
// View
inline constexpr int kViewToolBar = 59392;
inline constexpr int kViewStatusBar = 59393;
inline constexpr int kViewChangeBar = 32877;
inline constexpr int kOperationBar = 32874;
inline constexpr int kRecordBar = 32873;
inline constexpr int kShowTree = 32771;
inline constexpr int kShowAttribute = 32772;
inline constexpr int kShowFixtures = 32854;
inline constexpr int kShowSearch = 32790;
inline constexpr int kShowPose = 32853;
inline constexpr int kShowLight = 32794;
inline constexpr int kShowGoods = 32791;
inline constexpr int kShowExCommander = 32871;
inline constexpr int kOpenDataFolder = 32880;
// Settings and processing
inline constexpr int kWindowSizeSettings = 32804;
inline constexpr int kDisplaySettings = 32792;
inline constexpr int kWindowLayout = 32887;
inline constexpr int kRecordImage = 32793;
inline constexpr int kPrintImageAsShown = 32809;
// Passes 0xFFFFFF as the background, where kPrintImageAsShown passes -1.
inline constexpr int kPrintImageWhite = 32928;
inline constexpr int kAviStart = 32864;
inline constexpr int kAviStop = 32865;
// Help
inline constexpr int kAppAbout = 57664;

// Object popup menu
inline constexpr int kSelectPicked = 32829;
inline constexpr int kLookHere = 32828;
inline constexpr int kEyeOfObject = 32827;
inline constexpr int kCopyTrunk = 32800;
inline constexpr int kCopyTrunkTree = 32830;
inline constexpr int kCopyPart = 32882;
inline constexpr int kCopyOffsetHint = 33013;
inline constexpr int kPlaceAtPoint = 32803;
inline constexpr int kPlaceAtOrigin = 32801;
inline constexpr int kPutPart = 32883;
// The two moves below are enabled while the registered face index is 0 or more, undo while a moved
// item is on record.
inline constexpr int kFaceAlignRegister = 33025;
inline constexpr int kFaceAlignMoveTrunk = 33017;
inline constexpr int kFaceAlignMoveParts = 33018;
inline constexpr int kFaceAlignUndo = 33027;
inline constexpr int kTakeFaceImage = 32941;
inline constexpr int kPasteFaceImage = 32939;
inline constexpr int kDeleteFaceImage = 32966;
inline constexpr int kDeleteLeavesImages = 32965;
inline constexpr int kDeleteTrunkImages = 32964;
inline constexpr int kPasteRangeFace = 32984;
inline constexpr int kPasteRangeItem = 32989;
inline constexpr int kPasteRangeTrunk = 32990;
inline constexpr int kPasteRangeModel = 32991;
inline constexpr int kDropSizeSwitch = 32945;
inline constexpr int kSendCadData = 32848;
inline constexpr int kReceiveCadData = 32841;
inline constexpr int kHideTrunk = 32831;
inline constexpr int kHideTrunkTree = 32832;
inline constexpr int kHideLayer = 32968;
inline constexpr int kHideByType = 33000;
inline constexpr int kHideByParty = 33001;
inline constexpr int kHideByName = 33002;
inline constexpr int kShowAll = 32995;
inline constexpr int kCreateTrunk = 32798;
inline constexpr int kAddPart = 32823;
inline constexpr int kDeleteTrunk = 32799;
inline constexpr int kDeleteTrunkTree = 32842;
inline constexpr int kDeletePart = 32824;
inline constexpr int kExpandReferFirst = 32958;
inline constexpr int kExpandRefer = 32851;
inline constexpr int kSelectSwitchOn = 32893;
inline constexpr int kSelectSwitchOff = 32894;
inline constexpr int kSelectSwitchAllOff = 32895;
// Has no entry in the site menu, whose states begin with kSiteState1.
inline constexpr int kSiteStateNone = 32901;
inline constexpr int kSiteState1 = 32902;
inline constexpr int kSiteState2 = 32903;
inline constexpr int kSiteState3 = 32904;
inline constexpr int kSiteState4 = 32905;
// Breaks the run of the states before it: subtracting kSiteStateNone gives 1 to 4 for 32902 to
// 32905 but 8 here, so a state can't be computed from its id.
inline constexpr int kSiteState5 = 32909;
inline constexpr int kShowSiteState = 32908;
// Move popup menu
inline constexpr int kMoveDone = 32856;
inline constexpr int kPutOnFace = 32857;

// View bar
inline constexpr int kViewAround = 32815;
inline constexpr int kViewWalk = 32811;
inline constexpr int kViewHead = 32812;
inline constexpr int kViewCenter = 32813;
inline constexpr int kViewFromSky = 32886;
inline constexpr int kDisplayMax = 32833;
inline constexpr int kDisplayRedraw = 32872;
inline constexpr int kAxisDisplay = 32933;
inline constexpr int kLinkEyeToObject = 32860;
inline constexpr int kClearSelection = 32855;
inline constexpr int kColouringNone = 32936;
inline constexpr int kColouringTranslucent = 32862;
inline constexpr int kWireDisplay = 32861;
inline constexpr int kActionItemsDisplay = 33009;
inline constexpr int kColouringSelected = 32876;
inline constexpr int kColouringChildren = 32934;
inline constexpr int kColouringFamily = 32926;
inline constexpr int kDropReplacesReferences = 32919;
inline constexpr int kActionsOff = 32911;
inline constexpr int kPlayStop = 32843;
inline constexpr int kWanderingCamera = 32846;
inline constexpr int kAlignWindows = 32826;
inline constexpr int kOneWindowLayout = 32850;
inline constexpr int kFollowFrame = 32879;
inline constexpr int kFastViewUpdate = 32937;
inline constexpr int kInterferenceCheck = 33003;
inline constexpr int kStartHitActions = 32996;
// Operation bar
inline constexpr int kMoveReferTrunk = 32912;
inline constexpr int kMoveTrunk = 32913;
inline constexpr int kMoveItem = 32914;
inline constexpr int kMoveImage = 32935;
inline constexpr int kToolPlane = 32915;
inline constexpr int kToolAlongX = 32814;
inline constexpr int kToolAlongY = 32917;
inline constexpr int kToolUpDown = 32858;
inline constexpr int kRotateX = 32817;
// Sits on two bars, the standard one and the operation one, so a change of its state concerns two
// buttons.
inline constexpr int kRotateY = 32818;
inline constexpr int kRotateZ = 32819;
inline constexpr int kBaseCoordinates = 32932;
// Recording bar
inline constexpr int kRecordStart = 32866;
// The bar's buttons run 32866, 32870, 32888, 32867, 32868, 32869, so their order can't be had by
// counting up ids.
inline constexpr int kRecordStill = 32870;
inline constexpr int kRecordOneShot = 32888;
inline constexpr int kRecordPause = 32867;
inline constexpr int kRecordStop = 32868;
inline constexpr int kRecordFormat = 32869;
}  // namespace cmd
