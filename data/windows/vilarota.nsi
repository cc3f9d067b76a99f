; The Windows installer, built by scripts/package-windows.sh with makensis:
;   makensis -DSTAGE=<folder of the zip's Vilarota> -DICON=<ico> -DVERSION=<x.y> -DOUTFILE=<exe> vilarota.nsi
; It installs for the player alone, without administrator rights, into
; %LOCALAPPDATA%\Programs\Vilarota, with a Start menu shortcut and an
; uninstaller in Add/Remove Programs. The saves in %APPDATA%\Vilarota are
; the player's: the uninstaller leaves them.
Unicode true
Target amd64-unicode
RequestExecutionLevel user
SetCompressor /SOLID lzma
ManifestDPIAware true

!include MUI2.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vilarota"

Name "Vilarota"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Vilarota"
BrandingText "Vilarota ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!define MUI_LICENSEPAGE_TEXT_TOP "O Vilarota inclui as bibliotecas abaixo; estes sao os seus avisos e licencas."
!define MUI_LICENSEPAGE_TEXT_BOTTOM "Os mesmos avisos ficam em THIRD-PARTY-NOTICES.txt, na pasta do jogo."
!define MUI_FINISHPAGE_RUN "$INSTDIR\vilarota.exe"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\THIRD-PARTY-NOTICES.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "PortugueseBR"

Section "Vilarota"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${STAGE}\vilarota.exe"
  File "${STAGE}\LEIA-ME.txt"
  File "${STAGE}\README.txt"
  File "${STAGE}\THIRD-PARTY-NOTICES.txt"
  SetOutPath "$INSTDIR\ArquivosJogo"
  File /r "${STAGE}\ArquivosJogo\*"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\desinstalar.exe"
  CreateShortCut "$SMPROGRAMS\Vilarota.lnk" "$INSTDIR\vilarota.exe" "" "$INSTDIR\vilarota.exe" 0
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Vilarota"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Vilarota"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vilarota.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\desinstalar.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\desinstalar.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Removes what the installer put there, by name; the saves in
; %APPDATA%\Vilarota are never touched.
Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Vilarota.lnk"
  RMDir /r "$INSTDIR\ArquivosJogo"
  Delete "$INSTDIR\vilarota.exe"
  Delete "$INSTDIR\LEIA-ME.txt"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\THIRD-PARTY-NOTICES.txt"
  Delete "$INSTDIR\desinstalar.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
