; The Windows installer of Netvora: the window, netvora-cli and printer-sim with the Qt and
; compiler runtime DLLs beside them, a Start-menu entry "Netvora" and an uninstaller that
; removes exactly what was installed. scripts/package-windows builds it with makensis:
;   -DVERSION=2.10 -DSTAGE=folder -DFILES=list.nsh -DOUTFILE=setup.exe
; where STAGE holds the installed tree and FILES its "Delete"/"RMDir" lines, deepest first.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!ifndef VERSION | STAGE | FILES | OUTFILE
  !error "VERSION, STAGE, FILES and OUTFILE must be defined"
!endif

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Netvora"

Name "Netvora ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Netvora"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1033 "ProductName" "Netvora"
VIAddVersionKey /LANG=1033 "FileDescription" "Netvora ${VERSION} setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright 2026 The Netvora developers"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Netvora"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File /r "${STAGE}/*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\Netvora.lnk" "$INSTDIR\netvora.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Netvora"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\netvora.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\Netvora.lnk"
  !include "${FILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
