// The six process-wide status words through which the search and save operations tell the
// status dialog how far they are. Written and read on the user-interface thread only.
#pragma once

#include <cstdint>

// The values of g_bSaveDone.
constexpr int SAVE_WAITING = 0;    // the save has not ended
constexpr int SAVE_CONFIRMED = 1;  // the printer, read back, holds what was saved
constexpr int SAVE_FAILED = -1;    // the printer answered, and does not hold it

extern int g_bSearchDone;            // the search operation has returned
extern int g_bSaveDone;              // SAVE_WAITING, SAVE_CONFIRMED or SAVE_FAILED
extern uint32_t g_dwLastSearchTime;  // millisecond clock at the last search activity
extern int g_nAsyncRows;             // rows from text-protocol replies
extern int g_nSyncRows;              // rows from the configuration-protocol search
extern int g_nTotalRows;             // rows of the last settled search
