// Resource identifiers of the filter module, shared by its resource script
// and its code.
#pragma once

#define IDS_MESSAGE_CAPTION 2
#define IDS_HOST_NEEDS_ADVANCE_STATE 16996
#define IDS_INTERFACE_PROBLEM 16502
#define IDS_HOST_NEEDS_DISPLAY_PIXELS 16999

#define IDR_PIPL 16000
#define IDR_AETE 16000

#define IDB_ABOUT 134
#define IDC_ABOUT_VERSION 1044

#define IDC_PREVIEW_FRAME 497
#define IDC_PREVIEW_AREA 101
#define IDC_PROGRESS_BAR 1040
