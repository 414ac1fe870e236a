; Setup of the filter module on its own, in a folder the editor finds through
; the registry.
!define PRODUCT_KEY "Rivelstrand Free"
!define PRODUCT_NAME "Rivelstrand Free"
!define VERSION "1.30"
!define SURVEY_APP "rivstrfree32"
!include "Product.nsh"

OutFile "${OUTDIR}\rivelstrand-free-${VERSION}-setup.exe"

Section "${PRODUCT_NAME}"
  !insertmacro REQUIRE_WRITABLE_INSTDIR
  SetOutPath "$INSTDIR"
  File "${BINDIR}\qv-rivelstrandfree.8bf"
  !insertmacro REGISTER_PRODUCT "$INSTDIR\Uninstall.exe,0"
SectionEnd

Section "Uninstall"
  !insertmacro SHOW_SURVEY
  Delete "$INSTDIR\qv-rivelstrandfree.8bf"
  !insertmacro UNREGISTER_PRODUCT
  !insertmacro REMOVE_INSTDIR
SectionEnd
