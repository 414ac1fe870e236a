// Control events: the product hears of them first (OnControl); what it
// leaves unhandled runs the control's action.
#pragma once

#include <windows.h>

#include <cstdint>

#include "ControlTypes.h"

// Non-reentrant unless forced: an event raised while another is being
// dispatched is dropped and answers 0.
INT_PTR DispatchControlEvent(int slot, std::int32_t event, std::int32_t previousValue, UINT message,
                             std::intptr_t extra, bool runAction, INT_PTR defaultResult, bool force);
void RunControlAction(std::int32_t action);
// OnControl directly, without action and depth check; event 25 takes any slot.
std::int32_t CallControlHandler(int slot, std::int32_t event, std::int32_t previousValue);
std::int32_t StartUserTimer(int n, UINT milliseconds, std::int32_t on);
// Runs the slot's action when the timer elapses (now, when no timer starts).
void StartActionTimer(int slot, UINT_PTR timer, UINT milliseconds);
// The action of the slot remembered by the action timers.
void RunRememberedAction();
