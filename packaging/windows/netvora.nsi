; The Windows installer of Netvora: the window, netvora-cli and printer-sim with the Qt and
; compiler runtime DLLs beside them, a licence page, a Start-menu entry "Netvora", the install
; folder on the system PATH, the inbound firewall rule "Netvora" (UDP 50005 and 27700), an
; entry in Programs and Features, and an uninstaller that removes exactly what was installed.
; netvora-install-helper.exe (the .msi runs it too) makes and removes the PATH entry and the
; rule. scripts/package-windows builds it with makensis:
;   -DVERSION=2.10 -DSTAGE=folder -DFILES=list.nsh -DSIZE_KB=n -DOUTFILE=setup.exe
; where STAGE holds the installed tree, FILES its "Delete"/"RMDir" lines, deepest first, and
; SIZE_KB its size for Programs and Features.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
!include LogicLib.nsh

!ifndef VERSION | STAGE | FILES | SIZE_KB | OUTFILE
  !error "VERSION, STAGE, FILES, SIZE_KB and OUTFILE must be defined"
!endif

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Netvora"
!define PUBLISHER "The Netvora developers"

Name "Netvora ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Netvora"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
ShowInstDetails show
ShowUninstDetails show
Icon "${STAGE}\netvora.ico"
UninstallIcon "${STAGE}\netvora.ico"
LicenseData "${STAGE}\LICENSE.txt"
LicenseForceSelection checkbox

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1033 "ProductName" "Netvora"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "Netvora ${VERSION} setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright 2026 ${PUBLISHER}"

Page license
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
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\netvora.ico"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; The PATH entry and the firewall rule. Without them the programs still work: the
  ; installation goes on, and a silent one ends with exit status 2.
  DetailPrint "Putting $INSTDIR on the system PATH; adding the firewall rule $\"Netvora$\""
  ExecWait '"$INSTDIR\netvora-install-helper.exe" install "$INSTDIR"' $0
  ${If} $0 != 0
    DetailPrint "The PATH entry or the firewall rule could not be made (status $0)"
    MessageBox MB_OK|MB_ICONEXCLAMATION "Netvora is installed, but its folder could not be put \
      on the system PATH or the firewall rule $\"Netvora$\" could not be added. README.txt says \
      how to add the rule by hand." /SD IDOK
    SetErrorLevel 2
  ${EndIf}
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  ExecWait '"$INSTDIR\netvora-install-helper.exe" uninstall "$INSTDIR"'
  Delete "$SMPROGRAMS\Netvora.lnk"
  !include "${FILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
