; Setup of the editor, with the filter module in its Plugins folder.
!define PRODUCT_KEY "Photo Editor"
!define PRODUCT_NAME "quorvane Photo Editor"
!define VERSION "1.05"
!define SURVEY_APP "photoeditor"
!define HAS_OPTIONAL_SECTIONS
!define MUI_FINISHPAGE_RUN "$INSTDIR\Pictavo.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT_NAME}"
!ifdef ICON
  !define MUI_ICON "${ICON}"
  !define MUI_UNICON "${ICON}"
!endif
!include "Product.nsh"

OutFile "${OUTDIR}\quorvane-photo-editor-${VERSION}-setup.exe"

!define PROGID "quorvane.PhotoEditor.Image"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT_NAME}.lnk"

Section "!${PRODUCT_NAME}" SecProgram
  SectionIn RO
  !insertmacro REQUIRE_WRITABLE_INSTDIR
  SetOutPath "$INSTDIR"
  File "${BINDIR}\Pictavo.exe"
  SetOutPath "$INSTDIR\Plugins"
  File "${BINDIR}\qv-rivelstrandfree.8bf"
  SetOutPath "$INSTDIR"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\Pictavo.exe" "" "$INSTDIR\Pictavo.exe" 0
  !insertmacro REGISTER_PRODUCT "$INSTDIR\Pictavo.exe,0"
SectionEnd

; Offers the editor under "Open with" for its image types; the types' default
; programs stay as they are.
!macro FOR_EACH_IMAGE_TYPE MACRO
  !insertmacro ${MACRO} ".bmp"
  !insertmacro ${MACRO} ".png"
  !insertmacro ${MACRO} ".jpg"
  !insertmacro ${MACRO} ".jpeg"
  !insertmacro ${MACRO} ".tif"
  !insertmacro ${MACRO} ".tiff"
!macroend
!macro OFFER_FOR_TYPE EXT
  WriteRegStr SHCTX "Software\Classes\${EXT}\OpenWithProgids" "${PROGID}" ""
!macroend
!macro WITHDRAW_FROM_TYPE EXT
  DeleteRegValue SHCTX "Software\Classes\${EXT}\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty SHCTX "Software\Classes\${EXT}\OpenWithProgids"
  DeleteRegKey /ifempty SHCTX "Software\Classes\${EXT}"
!macroend
!define SHCNE_ASSOCCHANGED 0x08000000

Section "Image file types" SecAssociations
  WriteRegStr SHCTX "Software\Classes\${PROGID}" "" "Image"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\Pictavo.exe,0"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\Pictavo.exe" "%1"'
  !insertmacro FOR_EACH_IMAGE_TYPE OFFER_FOR_TYPE
  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecProgram} "The editor, its filter Rivelstrand Free and a shortcut in the Start menu."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecAssociations} "Offers the editor under $\"Open with$\" for BMP, PNG, JPEG and TIFF images; their default programs stay as they are."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Section "Uninstall"
  !insertmacro SHOW_SURVEY
  Delete "$INSTDIR\Pictavo.exe"
  Delete "$INSTDIR\Plugins\qv-rivelstrandfree.8bf"
  RMDir "$INSTDIR\Plugins"
  Delete "${SHORTCUT}"
  ReadRegStr $0 SHCTX "Software\Classes\${PROGID}\shell\open\command" ""
  ${If} $0 != ""
    DeleteRegKey SHCTX "Software\Classes\${PROGID}"
    !insertmacro FOR_EACH_IMAGE_TYPE WITHDRAW_FROM_TYPE
    System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'
  ${EndIf}
  !insertmacro UNREGISTER_PRODUCT
  ; The uninstalling user's own settings: JPEG quality, the last filter and its settings.
  DeleteRegKey HKCU "Software\quorvane\${PRODUCT_KEY}"
  DeleteRegKey /ifempty HKCU "Software\quorvane"
  !insertmacro REMOVE_INSTDIR
SectionEnd
