; The Windows installer of Netvora: the window, netvora-cli and printer-sim with the Qt and
; compiler runtime DLLs beside them, a licence page, a Start-menu entry "Netvora", the install
; folder on the system PATH, the inbound firewall rules "Netvora setup: netvora.exe" and
; "Netvora setup: netvora-cli.exe" (UDP 50005 and 27700), an entry in Programs and Features,
; and an uninstaller that removes exactly what was installed. netvora-install-helper.exe
; (the .msi runs it too) makes and removes the PATH entry and the rules. An installation
; of the .msi is removed first (through Windows Installer), so only one is ever installed.
; Options beside /S and /D=: /FIREWALL=0 makes no rules, /FIREWALL_PROFILE=LIST gives their
; profiles (domain,private by default; any of domain, private and public).
; scripts/package-windows builds it with makensis:
;   -DVERSION=2.10 -DSTAGE=folder -DFILES=list.nsh -DSIZE_KB=n -DOUTFILE=setup.exe
;   [-DSIGN_COMMAND=command]
; where STAGE holds the installed tree, FILES its "Delete"/"RMDir" lines, deepest first,
; SIZE_KB its size for Programs and Features, and SIGN_COMMAND signs the file it is given
; (the uninstaller, as makensis writes it).
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
!include LogicLib.nsh
!include FileFunc.nsh

!ifndef VERSION | STAGE | FILES | SIZE_KB | OUTFILE
  !error "VERSION, STAGE, FILES, SIZE_KB and OUTFILE must be defined"
!endif

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Netvora"
!define PUBLISHER "The Netvora developers"
; Where the .msi keeps its install folder and product code while it is installed.
!define MSI_KEY "Software\Netvora"
!ifdef SIGN_COMMAND
  !uninstfinalize '${SIGN_COMMAND} "%1"' = 0
!endif

Var Firewall
Var FirewallProfile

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

Function .onInit
  SetRegView 64
  ${GetParameters} $R0
  ${GetOptions} $R0 "/FIREWALL=" $Firewall
  ${GetOptions} $R0 "/FIREWALL_PROFILE=" $FirewallProfile
  ${If} $FirewallProfile == ""
    StrCpy $FirewallProfile "domain,private"
  ${EndIf}
  ; An installation of the .msi: removed first (a silent setup does not ask), or nothing is
  ; installed.
  ReadRegStr $R1 HKLM "${MSI_KEY}" "ProductCode"
  ${If} $R1 != ""
    MessageBox MB_OKCANCEL|MB_ICONINFORMATION "Netvora is installed from its .msi package. \
      Setup removes that installation first." /SD IDOK IDOK +2
    Quit
    ExecWait '"$SYSDIR\msiexec.exe" /x $R1 /qn' $R2
    ReadRegStr $R1 HKLM "${MSI_KEY}" "ProductCode"
    ${If} $R1 != ""
      MessageBox MB_OK|MB_ICONSTOP "Netvora is installed from its .msi package ($R1), and \
        Windows Installer could not remove it (status $R2). Remove it in Programs and \
        Features, then run this setup again." /SD IDOK
      SetErrorLevel 3
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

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
  ; The PATH entry and the firewall rules. Without them the programs still work: the
  ; installation goes on, and a silent one ends with exit status 2.
  DetailPrint "Putting $INSTDIR on the system PATH"
  ExecWait '"$INSTDIR\netvora-install-helper.exe" add-path "$INSTDIR"' $0
  StrCpy $1 0
  ${If} $Firewall != "0"
    DetailPrint "Adding the firewall rules for netvora.exe and netvora-cli.exe ($FirewallProfile)"
    ExecWait '"$INSTDIR\netvora-install-helper.exe" add-rules "$INSTDIR" "$FirewallProfile"' $1
  ${EndIf}
  ${If} $0 != 0
  ${OrIf} $1 != 0
    DetailPrint "The PATH entry (status $0) or the firewall rules (status $1) could not be made"
    MessageBox MB_OK|MB_ICONEXCLAMATION "Netvora is installed, but its folder could not be put \
      on the system PATH or its firewall rules could not be added. README.txt says how to add \
      the rules by hand." /SD IDOK
    SetErrorLevel 2
  ${EndIf}
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  ExecWait '"$INSTDIR\netvora-install-helper.exe" remove-path'
  ExecWait '"$INSTDIR\netvora-install-helper.exe" remove-rules'
  Delete "$SMPROGRAMS\Netvora.lnk"
  !include "${FILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
