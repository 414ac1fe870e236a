#pragma once
// Ids shared by the survey dialog's template, string table and code.
#define IDD_SURVEY 101

#define IDC_TAKESURVEY 0
#define IDC_GROUP 1
#define IDC_NOTHANKS 2
#define IDC_MAINTEXT 3
#define IDC_NETNOTE 4

#define IDS_NOCONNECTION 16998
#define IDS_NOCONNECTION_CAPTION 16999
#define IDS_SORRYTOSEEYOUGO 17000
#define IDS_TAKESURVEY 17001
#define IDS_NOTHANKS 17002
#define IDS_PLEASETAKE 17003
#define IDS_NEEDNET 17004
#define IDS_STARTINGBROWSER 17005
