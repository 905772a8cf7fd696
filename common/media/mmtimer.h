#pragma once
// Periodic ticks for windows, one message in flight at a time. A window
// takes a slot with a message number; while the slot's timer runs, a tick
// posts that message only when the slot is armed, and disarms it. The
// window re-arms the slot (mmtimer_arm) after handling a tick when it wants
// another, so a busy window gets fewer ticks instead of a queue of them.
// Ticks come from one service thread; every call here belongs to the UI
// thread except mmtimer_arm, which is an atomic store.

#include <cstdint>

#include "platform/window/window.h"

inline constexpr platform::Message JCOM_ANIM_TICK = 0x5500;
// Posted with lParam 0 when a slot's timer starts and 1 when it stops.
inline constexpr platform::Message JCOM_TIMER_STATE = 0x560B;

inline constexpr int mmtimer_slot_count = 32;
// Longest interval a slot accepts, in milliseconds.
inline constexpr std::uint32_t mmtimer_max_delay_ms = 1'000'000;

// The window's slot, taking a free one for a new window; -1 when h is no
// window or all slots are taken. A slot whose timer still runs is stopped
// first. Slots are freed when their window is destroyed.
int mmtimer_register(platform::WindowHandle window, platform::Message message);

// The window's slot, else the first free slot (not yet taken), else -1.
int mmtimer_find_slot(platform::WindowHandle window);

// The interval in whole milliseconds, rounded to nearest; 0 for an interval
// the service refuses (not above zero, not finite, or above the longest).
std::uint32_t mmtimer_delay_ms(double interval_seconds);

// Starts the slot's periodic timer, arms it and posts JCOM_TIMER_STATE 0.
// False, changing nothing, for a slot not taken, a slot already running
// (stop it first to change the interval) or a refused interval. The third
// argument is unused.
bool mmtimer_start(int slot, double interval_seconds, int spare = 0);

// Stops the slot's timer and posts JCOM_TIMER_STATE 1 (also when it was not
// running). No tick of the slot is posted after this returns; when no slot
// runs any more the service thread is joined.
void mmtimer_stop(int slot);

// Asks for the next tick. Safe from any thread.
void mmtimer_arm(int slot);

bool mmtimer_running(int slot);
bool mmtimer_armed(int slot);
