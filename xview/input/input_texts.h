/*
 * Declares the strings that key handling and edit-mode dragging put on the view, in overlays and
 * in message boxes. They are pointers defined elsewhere, so including files share one set and no
 * text is repeated. Names ending in Format are printf-style: the callers of kLockedByFormat and
 * kCacheClearedFormat pass one C string, so their placeholders must match that. The bytes are
 * Shift-JIS, so code that walks or changes them must not assume one byte per character.
 */
#pragma once
// The texts the view's input handling shows, as Shift-JIS bytes.

#include <array>

extern const char* const kAxisOn;
extern const char* const kAxisOff;
extern const char* const kCommentOn;
extern const char* const kCommentOff;
extern const char* const kSectionOff;
extern const char* const kSectionOn;
extern const char* const kEngineOpenGl;
extern const char* const kEngineNone;
extern const char* const kEngineDebug;
extern const char* const kNearOnlyOn;
extern const char* const kNearOnlyOff;
extern const char* const kNearOnlyMiddle;
extern const char* const kClipReset;
extern const char* const kWorkMeshOn;
extern const char* const kWorkMeshOff;
// The paste_range command indexes these four by image_paste_range, 0 to 3.
extern const char* const kPasteRange0;
extern const char* const kPasteRange1;
extern const char* const kPasteRange2;
extern const char* const kPasteRange3;
extern const char* const kShadowOnFormat;
extern const char* const kShadowOffFormat;
extern const char* const kShadowTimeFormat;
extern const char* const kCacheClearedFormat;
extern const char* const kNewModelQuestion;
extern const char* const kNewModelCaption;
extern const char* const kUnknownClipboard;
extern const char* const kUnreadableCaption;
extern const char* const kReportHeader;
extern const char* const kReportTriangles;
extern const char* const kReportFaces;
extern const char* const kReportItems;
extern const char* const kReportTrunks;
extern const char* const kReportFrameTime;
extern const char* const kReportPressTime;
extern const char* const kReportRedrawTime;
extern const char* const kReportTotalTime;
extern const char* const kReportEyeHeight;
extern const char* const kCannotMoveCaption;
extern const char* const kReadOnlyText;
extern const char* const kLockedByFormat;
extern const char* const kGothic;
extern const char* const kPGothic;

// The count is part of the array's type, so the definition must use it too. Too many lines fail to
// compile, while too few leave null pointers at the end.
inline constexpr int kHelpLineCount = 34;
extern const std::array<const char*, kHelpLineCount> kHelpLines;
