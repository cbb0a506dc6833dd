; The Windows installer of the three programs (Debian's makensis): in Chinese,
; under Program Files, with Start-menu entries carrying the programs' icons, and
; an uninstaller that removes the files it installed and nothing else: project
; files and results saved in the program folder stay, and so does the folder.
;
; Defined by scripts/package-windows.sh:
;   VERSION   program version          STAGE    the portable folder to install
;   OUTFILE   the installer to write   FILES    File commands, one per file
;   UNFILES   Delete/RMDir commands for exactly those files, deepest folders last
; A 64-bit installer: it runs under Debian's 64-bit-only Wine as well.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "x64.nsh"

!define PRODUCT "平面杆系结构分析"
!define MENU "$SMPROGRAMS\${PRODUCT}"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\planeframes"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\planeframes"
BrandingText "${PRODUCT} ${VERSION}"

!define MUI_ICON "${STAGE}/icons/framewizard.ico"
!define MUI_UNICON "${STAGE}/icons/framewizard.ico"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_OK|MB_ICONSTOP "本程序只能安装在 64 位 Windows 上。"
    Abort
  ${EndIf}
  SetRegView 64
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "安装"
  SetShellVarContext all
  !include "${FILES}"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "${MENU}"
  CreateShortcut "${MENU}\平面刚架分析向导.lnk" "$INSTDIR\framewizard.exe" "" "$INSTDIR\framewizard.exe" 0
  CreateShortcut "${MENU}\连续梁分析.lnk" "$INSTDIR\beamwizard.exe" "" "$INSTDIR\beamwizard.exe" 0
  CreateShortcut "${MENU}\平面刚架工程分析.lnk" "$INSTDIR\frameproject.exe" "" "$INSTDIR\frameproject.exe" 0
  CreateShortcut "${MENU}\卸载${PRODUCT}.lnk" "$INSTDIR\uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\framewizard.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "${MENU}\平面刚架分析向导.lnk"
  Delete "${MENU}\连续梁分析.lnk"
  Delete "${MENU}\平面刚架工程分析.lnk"
  Delete "${MENU}\卸载${PRODUCT}.lnk"
  RMDir "${MENU}"

  !include "${UNFILES}"
  Delete "$INSTDIR\uninstall.exe"
  ; Only when empty: files the user keeps here (projects, results) stay with it.
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
