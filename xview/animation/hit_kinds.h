/*
 * Numbers the kinds of hit action that RunHitAction and OpenActionTarget switch on. Compare them
 * whole and never test them as bit flags: kHitExec is 3, which shares its bits with kHitJump (1)
 * and kHitOpen (2).
 */
#pragma once
// The kinds of hit action tags, as the tag reader gives them.

inline constexpr int kHitJump = 1;
inline constexpr int kHitOpen = 2;
inline constexpr int kHitExec = 3;
inline constexpr int kHitWeb = 4;
inline constexpr int kHitViewLink = 5;
inline constexpr int kHitExplore = 8;
inline constexpr int kHitSound = 0x10;
inline constexpr int kHitMediaSound = 0x20;
inline constexpr int kHitPose = 0x40;
inline constexpr int kHitStage = 0x80;
inline constexpr int kHitScreenText = 0x100;
inline constexpr int kHitStop = 0x200;
inline constexpr int kHitCommandOnObject = 0x400;
inline constexpr int kHitCommand = 0x800;
inline constexpr int kHitExcomSet = 0x2000;
inline constexpr int kHitExcomText = 0x4000;
inline constexpr int kHitText = 0x8000;
inline constexpr int kHitAttribute = 0x10000;
