; What both setups share: the build they carry, per-machine or per-user
; installation, the checks before writing, the programs-list entry and the
; survey shown on uninstall. A setup defines PRODUCT_KEY, PRODUCT_NAME,
; VERSION and SURVEY_APP before including this file; scripts/package passes
; FLAVOUR, BINDIR, PLUGINDIR and OUTDIR. HAS_OPTIONAL_SECTIONS adds the
; components page.

; Where departing users are invited; the survey adds ?app=...&ver=... itself.
!define SURVEY_ADDRESS "https://www.quorvane.com/uninstall-survey/"

!define PUBLISHER "quorvane"
!define MAKER_KEY "SOFTWARE\quorvane"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT_NAME}"

; x86-ansi carries the shipped 32-bit files; amd64-unicode carries the 64-bit
; build of the same sources, for machines that run no 32-bit code.
!if "${FLAVOUR}" == "x86-ansi"
  Unicode false
  Target x86-ansi
!else if "${FLAVOUR}" == "amd64-unicode"
  Unicode true
  Target amd64-unicode
  !define MULTIUSER_USE_PROGRAMFILES64
!else
  !error "FLAVOUR must be x86-ansi or amd64-unicode"
!endif
!addplugindir /${FLAVOUR} "${PLUGINDIR}"

Name "${PRODUCT_NAME}"
BrandingText "${PRODUCT_NAME} ${VERSION}"
SetCompressor /SOLID lzma
ManifestDPIAware true
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "${PRODUCT_NAME}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${PRODUCT_NAME} Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "${PUBLISHER}"

; Per machine for administrators, per user otherwise (or with /CurrentUser).
; The uninstaller takes the mode from where its programs-list entry lies.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT_NAME}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "UninstallString"
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define MUI_ABORTWARNING
!define MUI_UNABORTWARNING

!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!ifdef HAS_OPTIONAL_SECTIONS
  !insertmacro MUI_PAGE_COMPONENTS
!endif
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_NOAUTOCLOSE
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

Var FolderFromCommandLine

Function .onInit
  ; MultiUser sets its default folder over a folder given with /D=.
  StrCpy $FolderFromCommandLine $INSTDIR
  !insertmacro MULTIUSER_INIT
  ${If} $FolderFromCommandLine != ""
    StrCpy $INSTDIR $FolderFromCommandLine
  ${EndIf}
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

; Stops the setup with a message when the chosen folder cannot be written.
!macro REQUIRE_WRITABLE_INSTDIR
  ClearErrors
  CreateDirectory "$INSTDIR"
  FileOpen $0 "$INSTDIR\setup-write-check.tmp" w
  ${If} ${Errors}
    MessageBox MB_OK|MB_ICONSTOP "Setup cannot write to the folder$\r$\n$INSTDIR$\r$\n$\r$\nChoose a folder you may change, or run Setup as an administrator." /SD IDOK
    SetErrorLevel 5
    Quit
  ${EndIf}
  FileClose $0
  Delete "$INSTDIR\setup-write-check.tmp"
!macroend

; Records the install folder where the editor looks for plug-in folders, and
; the programs-list entry. DISPLAY_ICON is a path with an icon index.
!macro REGISTER_PRODUCT DISPLAY_ICON
  ClearErrors
  WriteRegStr SHCTX "${MAKER_KEY}\${PRODUCT_KEY}" "InstallPath" "$INSTDIR"
  ${If} ${Errors}
    MessageBox MB_OK|MB_ICONSTOP "Setup cannot write to the registry. Run Setup as an administrator, or install for yourself only." /SD IDOK
    SetErrorLevel 5
    Quit
  ${EndIf}
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  ${If} $MultiUser.InstallMode == "AllUsers"
    StrCpy $0 "/AllUsers"
  ${Else}
    StrCpy $0 "/CurrentUser"
  ${EndIf}
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT_NAME}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "${DISPLAY_ICON}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe" $0'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" $0 /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $1 $2 $3
  IntFmt $1 "0x%08X" $1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $1
!macroend

; Invites to the survey unless the uninstall is silent.
!macro SHOW_SURVEY
  ${IfNot} ${Silent}
    Partingpoll::NSISSetTitle /NOUNLOAD "We're sorry to see you go."
    Partingpoll::NSISSetMainText /NOUNLOAD "Please take a short survey and tell us why you're uninstalling ${PRODUCT_NAME}. It will only take a minute, and your comments will be very helpful to us."
    Partingpoll::NSISRunSurvey "${SURVEY_ADDRESS}" "${SURVEY_APP}" "${VERSION}"
  ${EndIf}
!macroend

; Removes the install folder's record and the programs-list entry, and the
; maker's key once no product of the maker is left in it.
!macro UNREGISTER_PRODUCT
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  DeleteRegKey SHCTX "${MAKER_KEY}\${PRODUCT_KEY}"
  DeleteRegKey /ifempty SHCTX "${MAKER_KEY}"
!macroend

; The folder goes only when empty, so files the user put there stay.
!macro REMOVE_INSTDIR
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
!macroend
